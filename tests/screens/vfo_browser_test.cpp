// The VFO browser on virtual time: the cells of its pages, each key of its
// table, the wrap between records 100 and 1, files longer than 100 records,
// how the end of a file is told, short and long lines, and a mode letter it
// has no text for.
#include "screens/vfo_browser.h"

#include <gtest/gtest.h>

#include "datafile_desk.h"
#include "datafiles/text_file.h"
#include "golden.h"
#include "screens/main_frame.h"

namespace rig::screens {
namespace {

using platform::scan::Down;
using platform::scan::End;
using platform::scan::PageDown;
using platform::scan::PageUp;
using platform::scan::Up;
using testing::DataDesk;
using testing::ext;
using testing::golden_mismatch;
using testing::header;
using testing::Press;
using testing::record;

// Attributes pinned by value: yellow on black, black on light grey, white.
constexpr std::uint8_t kPlain = 0x0E, kBar = 0x70, kTuned = 0x0F;

std::string records(int n) {
  std::string s = header("VFO file");
  for (int i = 1; i <= n; ++i) {
    char freq[16], shown[16];
    std::snprintf(freq, sizeof freq, "%08d", 14400000 + 1000 * i);
    std::snprintf(shown, sizeof shown, "%.3f", 144.0 + i / 100.0);
    s += record(freq, "LUCAFK"[i % 6], shown, " +-"[i % 3], "record " + std::to_string(i));
  }
  return s;
}

// Screen row of browser line n (1 to 10), and the cells the bar stands on.
int row_of(int line) {
  return 11 + line;
}
std::uint8_t number_attr(const platform::Screen& s, int line) {
  return s.at(6, row_of(line)).attr;
}

TEST(VfoBrowser, TwentyThreeRecordsShowOnPagesZeroToTwoAndTheRestAsNumbersOnly) {
  DataDesk d;
  MAINFRAME(d.ui);
  d.file("TRXCTST.DAT", records(23));
  const auto shots = d.press({ext(PageDown), ext(PageDown), ext(PageDown), ext(End)},
                             [&] { LOADVFO(d.desk, d.ctx, "TRXCTST .DAT"); });
  const platform::Screen& first = shots[0];
  EXPECT_EQ(golden_mismatch(first, "vfo_browser.txt"), "");
  EXPECT_EQ(first.text(12, 6, 40), "  1   144.010   +   USB  record 1       ");
  EXPECT_EQ(number_attr(first, 1), kBar);
  EXPECT_EQ(first.at(30, 12).attr, kBar);
  EXPECT_EQ(number_attr(first, 2), kPlain);
  EXPECT_EQ(first.at(8, 10).attr, 0x03);  // the column heads: cyan
  EXPECT_EQ(first.at(27, 8).attr, 0x1E);  // " Using Datafile ": yellow on blue
  EXPECT_EQ(first.at(43, 8).attr, 0x1F);  // the name: white on blue
  EXPECT_EQ(first.cursor_col(), 5);
  EXPECT_EQ(first.cursor_row(), 12);

  // Page 2 holds records 21 to 23 and the numbers 24 to 30.
  const platform::Screen& page2 = shots[2];
  EXPECT_EQ(page2.text(12, 6, 30), " 21   144.210       AM   recor");
  EXPECT_EQ(page2.text(14, 6, 30), " 23   144.230   -   FSK  recor");
  EXPECT_EQ(page2.text(15, 1, 80),
            "\xba" + std::string(4, ' ') + " 24" + std::string(71, ' ') + "\xba");
  EXPECT_EQ(page2.text(21, 6, 3), " 30");
  // Page 3: numbers only, the bar on line 1.
  EXPECT_EQ(shots[3].text(12, 6, 10), " 31       ");
  EXPECT_EQ(number_attr(shots[3], 1), kBar);
  // End: the browser is left with the work window and DFG on DBG.
  EXPECT_EQ(d.con.current_window(), (render::Window{2, 6, 79, 23}));
  EXPECT_EQ(d.con.attr(), 0x03);
  EXPECT_TRUE(d.exchanges().empty());  // nothing is sent while browsing
}

TEST(VfoBrowser, EachKeyOfTheTableMovesTheBarAndOtherKeysDoNothing) {
  DataDesk d;
  d.file("TRXCTST.DAT", records(23));
  // Down, Down, Up, Page Down, Page Up, then keys that are not in the table:
  // a plain "P" (the scan code of Down), Home and F5.
  const std::vector<Press> keys{ext(Down),
                                ext(Down),
                                ext(Up),
                                ext(PageDown),
                                ext(PageUp),
                                {'P'},
                                ext(platform::scan::Home),
                                ext(platform::scan::F5),
                                ext(End)};
  const auto s = d.press(keys, [&] { LOADVFO(d.desk, d.ctx, "TRXCTST .DAT"); });
  struct Where {
    int shot, page_first, line;
  };
  const Where where[] = {
      {1, 1, 2},   // Down: line 2
      {2, 1, 3},   // Down
      {3, 1, 2},   // Up
      {4, 11, 1},  // Page Down: page 1, line 1
      {5, 1, 10},  // Page Up: page 0, line 10
      {6, 1, 10}, {7, 1, 10}, {8, 1, 10},
  };
  for (const Where& w : where) {
    SCOPED_TRACE(w.shot);
    const platform::Screen& sc = s[static_cast<std::size_t>(w.shot)];
    EXPECT_EQ(std::stoi(sc.text(12, 6, 3)), w.page_first);
    for (int line = 1; line <= 10; ++line)
      EXPECT_EQ(number_attr(sc, line), line == w.line ? kBar : kPlain) << line;
    EXPECT_EQ(sc.cursor_row(), row_of(w.line));
    EXPECT_EQ(sc.cursor_col(), 5);
  }
  // Up and Down redraw the line the bar left, whole and plain.
  EXPECT_EQ(s[3].at(30, row_of(3)).attr, kPlain);
  EXPECT_EQ(s[3].text(row_of(3), 6, 40), s[1].text(row_of(3), 6, 40));
}

TEST(VfoBrowser, UpFromRecordOneGoesToRecordHundredAndDownComesBack) {
  DataDesk d;
  d.file("TRXCTST.DAT", records(23));
  const auto s =
      d.press({ext(Up), ext(Down), ext(End)}, [&] { LOADVFO(d.desk, d.ctx, "TRXCTST .DAT"); });
  EXPECT_EQ(s[1].text(row_of(1), 6, 3), " 91");  // page 9
  EXPECT_EQ(s[1].text(row_of(10), 6, 3), "100");
  EXPECT_EQ(number_attr(s[1], 10), kBar);
  EXPECT_EQ(number_attr(s[1], 1), kPlain);
  EXPECT_EQ(s[2].text(row_of(1), 6, 10), "  1   144.");
  EXPECT_EQ(number_attr(s[2], 1), kBar);
  EXPECT_EQ(number_attr(s[2], 10), kPlain);
}

TEST(VfoBrowser, AFileOfMoreThanHundredRecordsKeepsTheFirstHundredAndTheKeyLineSaysSo) {
  DataDesk d;
  d.file("TRXCTST.DAT", records(150));
  const auto s = d.press({ext(Up), ext(End)}, [&] { LOADVFO(d.desk, d.ctx, "TRXCTST .DAT"); });
  EXPECT_EQ(s[1].text(row_of(10), 6, 40), "100   145.000   +   FM   record 100     ");
  EXPECT_EQ(s[1].text(23, 3, 76),
            "<PgUp> <PgDn> <\x18,\x19> select <\x11\xc4\xd9> set VFO <End> exit  Only the first "
            "100 read");
  EXPECT_EQ(d.g.MEMARRAY[99].view().substr(0, 8), "14500000");

  DataDesk all;
  all.file("TRXCTST.DAT", records(100));
  const auto t = all.press({ext(End)}, [&] { LOADVFO(all.desk, all.ctx, "TRXCTST .DAT"); });
  EXPECT_EQ(t[0].text(23, 3, 74),
            "  <Page Up>  <Page Down>  <\x18,\x19> to select  <\x11\xc4\xd9> to set VFO  <End> "
            "to exit");
}

TEST(VfoBrowser, TheEndOfTheFileIsToldAsItIs) {
  const std::string full =
      "  <Page Up>  <Page Down>  <\x18,\x19> to select  <\x11\xc4\xd9> to set VFO  <End> to exit";
  const std::string shortened =
      "<PgUp> <PgDn> <\x18,\x19> select <\x11\xc4\xd9> set VFO <End> exit  Only the first 100 read";
  const struct {
    const char* name;
    std::string content;
    int empty_from;  // the first entry no record filled
    std::string note;
    const std::string& keys;
  } cases[] = {
      {"100 records and a blank line", records(100) + "\r\n", 101, "", full},
      {"101 records", records(101), 101, "", shortened},
      {"23 records and the DOS end-of-file byte", records(23) + "\x1A", 24, "", full},
      {"a line over 1 MiB after record 2",
       records(2) + std::string(datafiles::kMaxLineBytes + 1, 'x') + "\r\n" + records(5), 3,
       "Line 12 runs on past 1 MiB: not a VFO data file, the rest was not read.", full},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataDesk d;
    MAINFRAME(d.ui);
    d.file("TRXCTST.DAT", c.content);
    const auto s = d.press({ext(End)}, [&] { LOADVFO(d.desk, d.ctx, "TRXCTST .DAT"); });
    std::string note = c.note;
    note.resize(73, ' ');
    EXPECT_EQ(s[0].text(9, 6, 73), note);
    if (!c.note.empty()) {
      EXPECT_EQ(s[0].at(6, 9).attr, kTuned);  // white
    }
    EXPECT_EQ(s[0].text(23, 3, static_cast<int>(c.keys.size())), c.keys);
    for (int e = c.empty_from - 1; e <= c.empty_from && e <= 100; ++e) {
      SCOPED_TRACE(e);
      const std::string_view entry = d.g.MEMARRAY[static_cast<std::size_t>(e - 1)].view();
      EXPECT_EQ(entry == std::string(32, ' '), e == c.empty_from);
    }
  }
}

TEST(VfoBrowser, ShortAndLongLinesAndAModeWithoutTextAreShownByPosition) {
  DataDesk d;
  std::string file = header();
  file += "14669000    F 146.690 - W1ABC Boston    \r\n";                          // 40 characters
  file += "14523000    F 145.230 + " + std::string(44, 'd') + "YZ0123456789\r\n";  // 80
  file += record("14652000", 'Q', "146.520", ' ', "a mode with no text");
  file += "\r\n";  // a blank line: a record of 70 blanks
  d.file("TRXCTST.DAT", file);
  const auto s = d.press({ext(End)}, [&] { LOADVFO(d.desk, d.ctx, "TRXCTST .DAT"); });
  const platform::Screen& sc = s[0];
  EXPECT_EQ(sc.text(row_of(1), 6, 74),
            "  1   146.690   -   FM   W1ABC Boston" + std::string(37, ' '));
  EXPECT_EQ(sc.text(row_of(2), 6, 69), "  2   145.230   +   FM   " + std::string(44, 'd'));
  EXPECT_EQ(sc.text(row_of(2), 75, 5), "     ");  // 69-70 stored, never shown
  EXPECT_EQ(d.g.MEMARRAY[1].view().substr(68), "YZ");
  // No mode text: the description three columns further left.
  EXPECT_EQ(sc.text(row_of(3), 6, 42), "  3   146.520         a mode with no text ");
  EXPECT_EQ(sc.text(row_of(4), 6, 74), "  4" + std::string(71, ' '));
  EXPECT_EQ(d.g.MEMARRAY[3].view(), std::string(70, ' '));
}

TEST(VfoBrowser, AfterTheCommandErrorScreenOfATuningTheBrowserIsDrawnAgain) {
  DataDesk d;
  MAINFRAME(d.ui);
  // An offset sign that is none of the three sends the mode and CHECK; the
  // radio spoils the echo of the second, CHECK.
  d.file("TRXCTST.DAT", testing::header("VFO file") +
                            record("14669000", 'F', "146.690", '*', "odd sign") +
                            record("14652000", 'F', "146.520", ' ', "simplex"));
  d.radio.faults().wrong_echo_every = 2;
  // Down to record 2 and back, Enter, a key for the error screen, End.
  const auto s = d.press({ext(Down), ext(Up), {'\r'}, {' '}, ext(End)},
                         [&] { LOADVFO(d.desk, d.ctx, "TRXCTST .DAT"); });
  ASSERT_EQ(s.size(), 6u);
  // The error screen was up when the key for it came.
  EXPECT_NE(s[3].text(12).find("Command error"), std::string::npos) << s[3].text(12);
  // Before End: the work window as it was before Enter, cell for cell.
  for (int row = 6; row <= 23; ++row)
    for (int col = 2; col <= 79; ++col) {
      SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
      ASSERT_EQ(s[4].at(col, row).ch, s[2].at(col, row).ch);
      ASSERT_EQ(s[4].at(col, row).attr, s[2].at(col, row).attr);
    }
  EXPECT_EQ(s[4].cursor_row(), row_of(1));
  EXPECT_EQ(s[4].cursor_col(), 5);
}

TEST(VfoBrowser, AMissingFileSaysSoWarblesAndWaitsForALineWithoutTouchingTheTable) {
  DataDesk d;
  d.g.MEMARRAY[0] = std::string("kept");
  d.type("x\r");
  LOADVFO(d.desk, d.ctx, "TRXCNON .DAT");
  EXPECT_EQ(d.text(11, 21, 37), "Cannot find FT-767 VFO database file.");
  EXPECT_EQ(d.text(12, 21, 25), "VFO A will NOT be loaded.");
  EXPECT_EQ(d.text(13, 21, 25), "Press return to continue.");
  EXPECT_EQ(d.attr(21, 11), 0x84);  // blinking red
  ASSERT_EQ(d.speaker.tones().size(), 10u);
  EXPECT_EQ(d.speaker.tones()[0].hz, 1000);
  EXPECT_EQ(d.speaker.tones()[1].hz, 800);
  EXPECT_EQ(d.g.MEMARRAY[0].view(), "kept");
  EXPECT_EQ(d.keys.size(), 0u);  // the line was read
  EXPECT_TRUE(d.exchanges().empty());
}

}  // namespace
}  // namespace rig::screens
