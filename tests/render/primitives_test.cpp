// Frame, rules, box, legend, centred messages and both forms of the alarm,
// read back from the cell screen.
#include "render/primitives.h"

#include <gtest/gtest.h>

#include "common/messages.h"
#include "desk.h"
#include "render/colours.h"

namespace rig::render {
namespace {

using testing::attr_of;
using testing::Desk;

// Draws with each primitive on a screen first filled with a marker character, so a cell written
// outside the intended area shows up as a lost marker. Frames, lines, the rule, the box and the
// legend go straight to the cell screen in screen coordinates. Messages and the centred alarm go
// through the console and depend on its current window, while the positioned alarm takes a screen
// position. Both console routines are also checked for the colours they leave set.
int count_cells(const Desk& d, int row, std::uint8_t ch) {
  int n = 0;
  for (int c = 1; c <= 80; ++c) n += d.ch(c, row) == ch && d.attr(c, row) == SBA;
  return n;
}

TEST(Frame, MainFrameHasCornersSidesAndEdgesInSba) {
  Desk d;
  d.fill();
  // The arguments run left column, right column, top row, bottom row.
  PRFRAME(d.cells, 1, 80, 1, 24);
  EXPECT_EQ(d.screen.at(1, 1), (platform::Cell{201, SBA}));
  EXPECT_EQ(d.screen.at(80, 1), (platform::Cell{187, SBA}));
  EXPECT_EQ(d.screen.at(1, 24), (platform::Cell{200, SBA}));
  EXPECT_EQ(d.screen.at(80, 24), (platform::Cell{188, SBA}));
  for (int r = 2; r <= 23; ++r) {
    EXPECT_EQ(d.screen.at(1, r), (platform::Cell{186, SBA})) << r;
    EXPECT_EQ(d.screen.at(80, r), (platform::Cell{186, SBA})) << r;
    EXPECT_EQ(d.screen.text(r, 2, 78), std::string(78, '.')) << r;
  }
  EXPECT_EQ(count_cells(d, 1, 205), 78);
  EXPECT_EQ(count_cells(d, 24, 205), 78);
  EXPECT_EQ(d.screen.text(25), std::string(80, '.'));
}

TEST(Frame, AdjacentColumnsGiveCornersAndSidesOnly) {
  Desk d;
  d.fill();
  PRFRAME(d.cells, 10, 11, 3, 6);
  // Nothing lies between columns 10 and 11, so drawing even one edge cell would overwrite a
  // corner.
  EXPECT_EQ(d.screen.text(3, 9, 4), ".\xC9\xBB.");
  EXPECT_EQ(d.screen.text(4, 9, 4), ".\xBA\xBA.");
  EXPECT_EQ(d.screen.text(5, 9, 4), ".\xBA\xBA.");
  EXPECT_EQ(d.screen.text(6, 9, 4), ".\xC8\xBC.");
  EXPECT_EQ(d.screen.text(2, 9, 4), "....");
  EXPECT_EQ(d.screen.text(7, 9, 4), "....");
}

TEST(Lines, DrawOnlyForExactDirectionAndNonEmptyRange) {
  // "H" draws on row y from x to x1 and "V" in column x from y to y1, both ends included: 5 to 8
  // is four cells and 5 to 5 is one. A reversed range draws nothing. The coordinate a direction
  // does not use is 0 in its rows.
  struct Case {
    const char* dir;
    int x, x1, y, y1;
    int cells;  // how many cells get the character
  } cases[] = {
      {"H", 5, 8, 3, 0, 4},  {"V", 5, 0, 3, 6, 4}, {"H", 5, 5, 3, 0, 1},
      {"h", 5, 8, 3, 0, 0},  {"v", 5, 0, 3, 6, 0}, {"", 5, 8, 3, 6, 0},
      {"HV", 5, 8, 3, 6, 0}, {"H", 8, 5, 3, 0, 0}, {"V", 5, 0, 6, 3, 0},
  };
  for (const Case& c : cases) {
    Desk d;
    d.fill();
    PRLINES(d.cells, c.dir, c.x, c.x1, c.y, c.y1, SBA, DBG, 196);
    int n = 0;
    for (int r = 1; r <= 25; ++r)
      for (int col = 1; col <= 80; ++col) n += d.screen.at(col, r) == platform::Cell{196, SBA};
    EXPECT_EQ(n, c.cells) << '"' << c.dir << "\" " << c.x << '-' << c.x1 << ' ' << c.y << '-'
                          << c.y1;
    if (c.cells == 4 && c.dir[0] == 'H') {
      EXPECT_EQ(d.screen.text(3, 4, 6), ".\xC4\xC4\xC4\xC4.");
    }
    if (c.cells == 4 && c.dir[0] == 'V') {
      EXPECT_EQ(d.ch(5, 2), '.');
      EXPECT_EQ(d.ch(5, 7), '.');
    }
  }
}

TEST(Rule, RowFiveRuleAndSelectionBoxLeaveInteriorAlone) {
  Desk d;
  d.fill();
  PRRULE(d.cells);
  PRBOX(d.cells);
  // The end characters are tee joints, which tie the rule into the double sides of the main frame.
  EXPECT_EQ(d.screen.text(5), "\xCC" + std::string(78, '\xCD') + "\xB9");
  EXPECT_EQ(d.screen.attrs(5), std::string(80, static_cast<char>(SBA)));
  EXPECT_EQ(d.screen.text(7, 56, 21), ".\xC9" + std::string(17, '\xCD') + "\xBB.");
  EXPECT_EQ(d.screen.text(8, 56, 21), ".\xBA" + std::string(17, '.') + "\xBA.");
  EXPECT_EQ(d.screen.text(9, 56, 21), ".\xC8" + std::string(17, '\xCD') + "\xBC.");
  EXPECT_EQ(d.screen.attrs(8, 58, 17), std::string(17, '\x11'));
}

TEST(Legend, TenLabelsInFkaAndGapsUntouched) {
  Desk d;
  d.fill();
  PRFKEYS(d.cells);
  // The literal is split after \x19 and \x18 because a hex escape takes in every hex digit that
  // follows, and the "Ba" of "Band" would become part of it.
  const std::string expected =
      "1 DF\x1AMem.2 DF\x1AVFO.3 \x19"
      "Band.4 \x18"
      "Band.5 Splt\x12.6 Clar\x1D.7 M\x1AVFO.8 VFO\x1AM.9 Swap*.0 Exit";
  EXPECT_EQ(d.screen.text(25), expected);
  for (int c = 1; c <= 80; ++c)
    EXPECT_EQ(d.attr(c, 25), d.ch(c, 25) == '.' ? 0x11 : FKA) << "column " << c;
}

TEST(Message, CentresOnAnEightyColumnLineOfTheCurrentWindow) {
  // The start column is 41 less half the length, rounded down, within the window. The last text
  // has 37 characters: 41 - 18 = 23, which is screen column 24 in a window that begins at column
  // 2, and row 8 becomes screen row 13.
  struct Case {
    Window w;
    std::string text;
    int row, screen_col, screen_row;
  } cases[] = {
      {{1, 1, 80, 5}, "Main Menu", 4, 37, 4},
      {{1, 1, 80, 5}, std::string(msg::TITLE), 2, 25, 2},
      {{1, 1, 80, 5}, std::string(43, 'x'), 4, 20, 4},
      {{2, 6, 79, 23}, "Restoring the normal timer interrupt.", 8, 24, 13},
  };
  for (const Case& c : cases) {
    Desk d;
    d.fill();
    d.con.window(c.w.x1, c.w.y1, c.w.x2, c.w.y2);
    // Other colours are set first, so DFG on DBG afterwards can only come from PRMESSAGE itself.
    d.con.text_color(31);
    d.con.text_background(4);
    PRMESSAGE(d.con, c.text, c.row);
    const int n = static_cast<int>(c.text.size());
    EXPECT_EQ(d.screen.text(c.screen_row, c.screen_col - 1, n + 2), "." + c.text + ".") << c.text;
    EXPECT_EQ(d.attr(c.screen_col, c.screen_row), attr_of(DFG, DBG));
    EXPECT_EQ(d.con.attr(), attr_of(DFG, DBG));
  }
}

TEST(ErrorAlarm, CentredFormClearsWindowAndStartsAtColumn33WithoutTones) {
  for (Window w : {Window{1, 1, 80, 25}, Window{2, 6, 79, 23}}) {
    Desk d;
    d.fill();
    d.con.window(w.x1, w.y1, w.x2, w.y2);
    // Column 0 selects the centred form, whose row counts within the window: row 7 of the second
    // window is screen row 12.
    ERRORALARM(d.ui, msg::CMDERR, 0, 7);
    const int row = w.y1 + 6, col = w.x1 + 32;
    EXPECT_EQ(d.screen.text(row, col - 1, 19), " " + std::string(msg::CMDERR) + " ");
    EXPECT_EQ(d.attr(col, row), attr_of(EFG, EBG));
    EXPECT_EQ(d.attr(col - 1, row), attr_of(DFG, DBG));  // cleared in DFG on DBG
    EXPECT_EQ(d.ch(w.x2, w.y2), ' ');
    EXPECT_EQ(d.con.attr(), attr_of(DFG, DBG));
    EXPECT_TRUE(d.speaker.tones().empty());
    // This form returns at once and leaves its message on the screen.
    EXPECT_EQ(d.sched.now(), platform::ms(0));
  }
  Desk d;
  d.fill();
  d.work_window();
  ERRORALARM(d.ui, msg::CMDERR, 0, 7);
  EXPECT_EQ(d.ch(1, 12), '.');  // outside the window nothing changes
  EXPECT_EQ(d.ch(2, 5), '.');
}

TEST(ErrorAlarm, PositionedFormShowsWarblesAndBlanksAfterTwoSeconds) {
  Desk d;
  d.fill('#', 0x4E);
  d.work_window();
  d.con.go_to(10, 4);
  d.con.text_color(RFG);
  std::string shown;
  // 10 ms before the alarm ends the text must still be up.
  d.sched.call_after(platform::ms(1990), [&] { shown = d.screen.text(8, 58, 17); });
  ERRORALARM(d.ui, msg::FREQERR, 58, 8);

  EXPECT_EQ(shown, msg::FREQERR);
  EXPECT_EQ(d.sched.now(), platform::ms(2000));
  EXPECT_EQ(d.screen.text(8, 57, 19), "#" + std::string(17, ' ') + "#");
  // The blanked cells get attribute 0, not the DFG on DBG left in the console.
  EXPECT_EQ(d.screen.attrs(8, 58, 17), std::string(17, '\0'));
  const auto& tones = d.speaker.tones();
  ASSERT_EQ(tones.size(), 10u);
  for (std::size_t i = 0; i < tones.size(); ++i) {
    EXPECT_EQ(tones[i].hz, i % 2 ? 800 : 1000);
    EXPECT_EQ(tones[i].length, platform::ms(50));
  }
  // The console's cursor is not moved; its colours end as DFG on DBG.
  EXPECT_EQ(d.con.col(), 10);
  EXPECT_EQ(d.con.row(), 4);
  EXPECT_EQ(d.con.attr(), attr_of(DFG, DBG));
}

}  // namespace
}  // namespace rig::render
