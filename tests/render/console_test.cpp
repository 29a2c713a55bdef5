// The console model: colours, window-relative positions, wrapping, scrolling,
// number formats and line input.
#include <gtest/gtest.h>

#include "desk.h"
#include "render/number_format.h"

namespace rig::render {
namespace {

using testing::Desk;

TEST(ConsoleColours, ForegroundBlinkAndBackgroundMakeTheAttribute) {
  struct Case {
    int fg, bg;
    std::uint8_t attr;
  } cases[] = {
      {3, 0, 0x03},   // cyan on black
      {19, 0, 0x83},  // 19: blinking cyan
      {31, 4, 0xCF},  // blinking white on red
      {0, 15, 0x70},  // background 15 is taken mod 8: light grey
      {15, 1, 0x1F},  // white on blue
  };
  for (const Case& c : cases) {
    Desk d;
    d.con.text_color(31);  // a blink left over must not survive a plain colour
    d.con.text_color(c.fg);
    d.con.text_background(c.bg);
    EXPECT_EQ(d.con.attr(), c.attr) << c.fg << " on " << c.bg;
  }
}

TEST(ConsoleWrite, WritesAtWindowRelativePositionAndMirrorsCursorToScreen) {
  Desk d;
  d.work_window();
  d.con.text_color(2);
  d.con.go_to(3, 2);
  d.con.write("ab");
  EXPECT_EQ(d.screen.text(7, 4, 2), "ab");
  EXPECT_EQ(d.screen.attrs(7, 4, 2), std::string(2, '\x02'));
  EXPECT_EQ(d.con.col(), 5);
  EXPECT_EQ(d.screen.cursor_col(), 6);
  EXPECT_EQ(d.screen.cursor_row(), 7);
}

TEST(ConsoleWrite, GoToOutsideWindowLeavesCursorWhereItWas) {
  Desk d;
  d.work_window();
  d.con.go_to(5, 4);
  for (auto [c, r] : {std::pair{0, 1}, {79, 1}, {1, 19}, {1, 0}, {-3, 2}}) d.con.go_to(c, r);
  d.con.write("x");
  EXPECT_EQ(d.ch(6, 9), 'x');
}

TEST(ConsoleWrite, InvalidWindowIsIgnored) {
  Desk d;
  d.con.window(2, 6, 79, 23);
  for (auto w :
       {Window{0, 1, 10, 10}, Window{1, 1, 81, 10}, Window{10, 5, 9, 6}, Window{1, 20, 80, 26}})
    d.con.window(w.x1, w.y1, w.x2, w.y2);
  EXPECT_EQ(d.con.current_window(), (Window{2, 6, 79, 23}));
}

TEST(ConsoleWrite, WrapsAtRightEdgeAndScrollsAtBottomOfWindowOnly) {
  Desk d;
  d.fill();
  d.con.window(3, 2, 6, 4);  // 4 columns, 3 rows
  d.con.text_color(14);
  d.con.text_background(1);
  d.con.clear();
  d.con.write("abcdefghijklmn");
  // 14 characters in a 4 x 3 window: "abcd" scrolled off, then efgh ijkl mn.
  EXPECT_EQ(d.screen.text(2, 3, 4), "efgh");
  EXPECT_EQ(d.screen.text(3, 3, 4), "ijkl");
  EXPECT_EQ(d.screen.text(4, 3, 4), "mn  ");
  EXPECT_EQ(d.attr(6, 4), 0x1E);  // the row scrolled in is blank in the current attribute
  EXPECT_EQ(d.screen.text(2, 1, 2) + d.screen.text(2, 7, 2), "....");
  EXPECT_EQ(d.screen.text(1, 1, 8), "........");
  EXPECT_EQ(d.screen.text(5, 1, 8), "........");
  EXPECT_EQ(d.con.col(), 3);
  EXPECT_EQ(d.con.row(), 3);
}

TEST(ConsoleWrite, CarriageReturnLineFeedAndBackspaceMoveTheCursor) {
  Desk d;
  d.con.window(1, 1, 10, 2);
  d.con.write("abc\rX\nY\bZ");
  EXPECT_EQ(d.screen.text(1, 1, 3), "Xbc");
  EXPECT_EQ(d.screen.text(2, 1, 3), " Z ");  // LF keeps the column; Z overwrites Y
  d.con.writeln("q");                        // on the last row: the line end scrolls
  EXPECT_EQ(d.screen.text(1, 1, 4), " Zq ");
  EXPECT_EQ(d.con.col(), 1);
  EXPECT_EQ(d.con.row(), 2);
}

TEST(ConsoleClear, ClearsWindowAndEndOfLineInCurrentAttribute) {
  Desk d;
  d.fill();
  d.work_window();
  d.con.text_background(4);
  d.con.clear();
  EXPECT_EQ(d.screen.at(2, 6), (platform::Cell{' ', 0x47}));
  EXPECT_EQ(d.screen.at(79, 23), (platform::Cell{' ', 0x47}));
  EXPECT_EQ(d.ch(1, 6), '.');
  EXPECT_EQ(d.ch(80, 23), '.');
  EXPECT_EQ(d.ch(2, 5), '.');
  EXPECT_EQ(d.ch(2, 24), '.');

  d.con.go_to(1, 1);
  d.con.write("0123456789");
  d.con.go_to(4, 1);
  d.con.text_background(0);
  d.con.clear_eol();
  EXPECT_EQ(d.screen.text(6, 2, 5), "012  ");
  EXPECT_EQ(d.attr(79, 6), 0x07);
  EXPECT_EQ(d.ch(80, 6), '.');
  EXPECT_EQ(d.con.col(), 4);
}

TEST(NumberFormat, RightAlignsInAtLeastTheWidth) {
  EXPECT_EQ(format_int(1, 0), "1");
  EXPECT_EQ(format_int(7, 3), "  7");
  EXPECT_EQ(format_int(-42, 2), "-42");
  EXPECT_EQ(format_int(12345, 3), "12345");
  struct Case {
    double v;
    int width, decimals;
    const char* text;
  } cases[] = {
      {145.03075, 10, 5, " 145.03075"},
      {7.1, 10, 5, "   7.10000"},
      {146.52, 8, 5, "146.52000"},
      {9.5, 8, 5, " 9.50000"},
      {131.8, 3, 1, "131.8"},
      {67.0, 3, 1, "67.0"},
      {0.0, 3, 1, "0.0"},
      {5, 4, 2, "5.00"},
      {5.125, 4, 2, "5.13"},
      {-1.25, 6, 1, "  -1.3"},
      {2.5, 1, 0, "3"},
      {99.96, 3, 1, "100.0"},
      {0.15, 3, 1, "0.1"},  // 0.15 is held as 0.1499..., not as a half
  };
  for (const Case& c : cases) EXPECT_EQ(format_real(c.v, c.width, c.decimals), c.text) << c.v;
}

TEST(ConsoleReadln, EchoesTypedKeysAndBackspaceErasesTheLastOne) {
  Desk d;
  d.work_window();
  d.con.text_color(2);
  d.con.go_to(59, 3);
  // Backspace, Ctrl-C, ESC and F1 (NUL, 59) among the keys.
  const std::uint8_t typed[] = {'1', '4', 'x', 8, '5', '.', '0', 3, 27, 0, 59, '3', 13};
  for (std::uint8_t k : typed) d.keys.push(k);
  EXPECT_EQ(d.con.readln(d.keys, d.sched), "145.03");
  EXPECT_EQ(d.screen.text(8, 60, 8), "145.03  ");
  EXPECT_EQ(d.attr(65, 8), 0x02);
  EXPECT_EQ(d.con.col(), 1);  // Enter ends the line
  EXPECT_EQ(d.con.row(), 4);
  EXPECT_FALSE(d.keys.key_waiting());
}

TEST(ConsoleReadln, WaitsForKeysOnTheSchedulerAndBacksUpAcrossAWrap) {
  Desk d;
  d.con.window(1, 1, 4, 3);
  d.con.go_to(3, 1);
  d.keys.push('a');
  d.keys.push('b');  // fills the row: the cursor wraps to row 2
  d.sched.call_after(platform::ms(300), [&] {
    d.keys.push(8);
    d.keys.push('Z');
  });
  d.sched.call_after(platform::ms(700), [&] { d.keys.push(13); });
  EXPECT_EQ(d.con.readln(d.keys, d.sched), "aZ");
  EXPECT_EQ(d.sched.now(), platform::ms(700));
  EXPECT_EQ(d.screen.text(1, 1, 4), "  aZ");
}

TEST(ConsoleReadln, AnAltKeySentAsEscAndAKeyTypesNothing) {
  Desk d;
  // "14.2", Alt+5, Alt+F1 (ESC, NUL, 59), "0", ESC alone, Enter.
  const std::uint8_t typed[] = {'1', '4', '.', '2', 27, '5', 27, 0, 59, '0'};
  for (std::uint8_t k : typed) d.keys.push(k);
  d.sched.call_after(platform::ms(100), [&] { d.keys.push(27); });
  d.sched.call_after(platform::ms(200), [&] { d.keys.push(13); });
  EXPECT_EQ(d.con.readln(d.keys, d.sched), "14.20");
  EXPECT_EQ(d.screen.text(1, 1, 6), "14.20 ");
}

TEST(ConsoleReadln, StopsTakingCharactersAtTheMaximum) {
  Desk d;
  for (char k : std::string("123456789\r")) d.keys.push(static_cast<std::uint8_t>(k));
  EXPECT_EQ(d.con.readln(d.keys, d.sched, 5), "12345");
  EXPECT_EQ(d.screen.text(1, 1, 7), "12345  ");
}

TEST(ConsoleReadln, ThrowsWhenNoKeyCanEverArrive) {
  Desk d;
  d.keys.push('1');
  EXPECT_THROW(d.con.readln(d.keys, d.sched), KeyWaitAbandoned);
}

}  // namespace
}  // namespace rig::render
