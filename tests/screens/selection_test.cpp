// The four selection screens against the simulator: each drawn screen, every
// key of each table on the wire with its reply length (upper-casing, stray
// keys, extended keys), the box's answer and the radio's state afterwards.
#include "screens/selection.h"

#include <gtest/gtest.h>

#include "golden.h"
#include "screen_run.h"
#include "screens/main_frame.h"
#include "sim/radio_state.h"

namespace rig::screens {
namespace {

using testing::golden_mismatch;
using testing::run_screen;
using testing::Station;
using testing::Step;

using Keys = std::vector<std::uint8_t>;
Keys text(const char* s) {
  return Keys(s, s + std::char_traits<char>::length(s));
}
Keys ext(std::uint8_t scan) {
  return {0, scan};
}
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(SelectionScreens, EachScreenDrawsItsTableRowWhileItWaits) {
  struct Case {
    char menu_key;
    const char* key;  // ends the screen
    const char* golden;
    int cursor_col;  // screen column on row 8
  } cases[] = {
      {'5', "A", "vfomr_select.txt", 66},
      {'6', "0", "mem_select.txt", 72},
      {'7', "L", "mode_select.txt", 66},
      {'8', "H", "hg_select.txt", 66},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    Station s;
    MAINFRAME(s.ui);
    const auto run = run_screen(s, c.menu_key, text(c.key));
    EXPECT_EQ(golden_mismatch(run.waiting, c.golden), "");
    EXPECT_EQ(run.waiting.cursor_col(), c.cursor_col);
    EXPECT_EQ(run.waiting.cursor_row(), 8);
    // The pointer's arrow stands beside the box on every screen.
    EXPECT_EQ(run.waiting.at(56, 8).ch, 16);
    EXPECT_EQ(run.waiting.at(57, 8), (platform::Cell{186, 0x04}));
  }
}

TEST(SelectionScreens, ColoursFollowEachScreensRow) {
  Station s;
  const auto vfomr = run_screen(s, '5', text("A"));
  EXPECT_EQ(vfomr.waiting.attrs(6, 12, 26), std::string(26, '\x02'));  // legend: green
  EXPECT_EQ(vfomr.waiting.attrs(8, 12, 17), std::string(17, '\x02'));  // prompt
  EXPECT_EQ(vfomr.waiting.at(30, 8).attr, 0x02);                       // pointer
  EXPECT_EQ(vfomr.waiting.at(66, 8).attr, 0x02);                       // "?"
  Station t;
  const auto hg = run_screen(t, '8', text("H"));
  // "H" and "G" green, the words beside them cyan; prompt and pointer cyan.
  EXPECT_EQ(hg.waiting.text(6, 12, 35), "H = Ham Bands, G = General Coverage");
  EXPECT_EQ(hg.waiting.at(12, 6).attr, 0x02);
  EXPECT_EQ(hg.waiting.at(13, 6).attr, 0x03);
  EXPECT_EQ(hg.waiting.at(27, 6).attr, 0x02);
  EXPECT_EQ(hg.waiting.at(28, 6).attr, 0x03);
  EXPECT_EQ(hg.waiting.at(12, 8).attr, 0x03);
  EXPECT_EQ(hg.waiting.at(26, 8).attr, 0x03);
  EXPECT_EQ(hg.waiting.at(66, 8).attr, 0x02);
  EXPECT_EQ(hg.waiting.at(57, 6).attr, 0x02);   // box title
  EXPECT_EQ(hg.waiting.at(15, 10).attr, 0x03);  // band-limits heading in the colours current
  Station m;
  const auto mem = run_screen(m, '6', text("0"));
  EXPECT_EQ(mem.waiting.at(42, 10).attr, 0x03);  // "Current Memory Parameters "
  EXPECT_EQ(mem.waiting.at(14, 11).attr, 0x03);  // headings
  EXPECT_EQ(mem.waiting.at(13, 13).attr, 0x02);  // "Memory 00"
  EXPECT_EQ(mem.waiting.at(29, 13).attr, 0x0F);  // a channel's frequency
  EXPECT_EQ(mem.waiting.at(38, 13).attr, 0x03);  // "MHz."
  EXPECT_EQ(mem.waiting.at(61, 8).attr, 0x02);   // "Channel"
}

struct KeyCase {
  const char* name;
  char menu_key;
  Keys keys;
  std::vector<Step> sent;
  const char* box;  // screen row 8 from column 58, 17 cells
};

std::vector<KeyCase> key_cases() {
  const Step vfo_a{"00 00 00 00 09", 5}, vfo_b{"00 00 00 01 09", 5}, memory{"00 00 00 02 09", 5};
  return {
      {"A", '5', text("A"), {vfo_a}, "     VFO  A      "},
      {"b (upper-cased)", '5', text("b"), {vfo_b}, "     VFO  B      "},
      {"m", '5', text("m"), {memory}, "     MEMORY      "},
      {"x: VFO A, the box keeps ?", '5', text("x"), {vfo_a}, "        ?        "},
      {"F7: VFO A, and no memory to VFO after", '5', ext(65), {vfo_a}, "        ?        "},
      // Alt with a digit comes from the terminal as ESC and the digit: one
      // key, so the 0 does not go on to turn split and clarifier off.
      {"Alt+0: VFO A, and no ACLR after", '5', {27, '0'}, {vfo_a}, "        ?        "},
      {"7", '6', text("7"), {{"00 00 00 07 0A", 8}, memory}, "   50.12500 MHz. "},
      {"stray and extended keys, then 3",
       '6',
       text("xQ") + ext(72) + ext(59) + text("3"),
       {{"00 00 00 03 0A", 8}, memory},
       "   14.23000 MHz. "},
      {"Alt+5 selects no channel, then 3",
       '6',
       Keys{27, '5'} + text("3"),
       {{"00 00 00 03 0A", 8}, memory},
       "   14.23000 MHz. "},
      {"l", '7', text("l"), {{"00 00 00 10 0A", 8}}, "    Lower SB     "},
      {"U", '7', text("U"), {{"00 00 00 11 0A", 8}}, "    Upper SB     "},
      {"c", '7', text("c"), {{"00 00 00 12 0A", 8}}, "       CW        "},
      {"a", '7', text("a"), {{"00 00 00 13 0A", 8}}, "       AM        "},
      {"f", '7', text("f"), {{"00 00 00 14 0A", 8}}, "       FM        "},
      {"K", '7', text("K"), {{"00 00 00 15 0A", 8}}, "       FSK       "},
      // Left arrow (scan code "K") and F7 ("A") select nothing.
      {"Left, F7, z, then u",
       '7',
       ext(75) + ext(65) + text("z") + text("u"),
       {{"00 00 00 11 0A", 8}},
       "    Upper SB     "},
      {"g", '8', text("g"), {{"00 00 00 21 0A", 26}}, "   Gen Coverage  "},
      {"H", '8', text("H"), {{"00 00 00 20 0A", 26}}, "    Ham Bands    "},
      // Up arrow ("H") and Home ("G") select nothing.
      {"Up, Home, then g",
       '8',
       ext(72) + ext(71) + text("g"),
       {{"00 00 00 21 0A", 26}},
       "   Gen Coverage  "},
  };
}

TEST(SelectionScreens, EachKeySendsItsCommandAndShowsItsAnswer) {
  for (const KeyCase& c : key_cases()) {
    SCOPED_TRACE(std::string(1, c.menu_key) + ": " + c.name);
    Station s;
    const auto run = run_screen(s, c.menu_key, c.keys);
    EXPECT_EQ(run.screen_steps(), c.sent);
    EXPECT_EQ(run.after.text(8, 58, 17), c.box);
    EXPECT_EQ(s.errors.shown(), 0);
    // Every key was taken by the screen: nothing is left for the menu.
    EXPECT_EQ(s.keys.size(), 0u);
    EXPECT_EQ(s.radio.counters().applied, static_cast<long>(run.steps.size()));
  }
}

TEST(SelectionScreens, TheRadioHoldsTheNewSettingAndTheQuickStatusShowsIt) {
  Station v;
  run_screen(v, '5', text("b"));
  EXPECT_TRUE(v.radio.state().on_vfo_b());
  EXPECT_EQ(v.text(3, 3, 14), "Active: VFO B ");
  EXPECT_EQ(v.text(2, 8, 9), "  7.05000");

  Station m;
  run_screen(m, '6', text("7"));
  EXPECT_TRUE(m.radio.state().memory_mode());
  EXPECT_EQ(m.radio.state().channel, 7);
  EXPECT_EQ(m.text(3, 3, 15), "Active: MEMORY ");
  EXPECT_EQ(m.text(2, 8, 9), " 50.12500");

  Station f;
  run_screen(f, '7', text("f"));
  EXPECT_EQ(f.radio.state().vfo_a.mode, sim::mode::FM);
  EXPECT_EQ(f.text(4, 13, 3), " FM");

  Station g;
  run_screen(g, '8', text("g"));
  EXPECT_TRUE(g.radio.state().status & sim::flag::HAMGEN);
}

TEST(SelectionScreens, MemoryScreenListsTheTenChannelsFromTheFullRecord) {
  Station s;
  const auto run = run_screen(s, '6', text("8"));
  // Work-window rows 8-17 are screen rows 13-22.
  EXPECT_EQ(run.waiting.text(13, 13, 9), "Memory 00");
  EXPECT_EQ(run.waiting.text(13, 28, 14), "  3.75000 MHz.");
  EXPECT_EQ(run.waiting.text(13, 50, 3), "LSB");
  EXPECT_EQ(run.waiting.text(13, 60, 10), "   None   ");
  EXPECT_EQ(run.waiting.text(21, 13, 9), "Memory 08");
  EXPECT_EQ(run.waiting.text(21, 28, 14), "145.52500 MHz.");
  EXPECT_EQ(run.waiting.text(21, 50, 3), " FM");
  EXPECT_EQ(run.waiting.text(22, 28, 14), "146.52000 MHz.");
}

TEST(SelectionScreens, MemoryScreenOnAShortRecordShowsTheLabelsOnly) {
  Station s;
  s.g.UPDATE = STRING86{};
  for (int i = 0; i < 26; ++i) s.g.UPDATE.push_back(0);
  s.keys.push('7');
  MEMSELECT(s.desk);
  for (int n = 0; n < 10; ++n) {
    EXPECT_EQ(s.text(13 + n, 13, 9), "Memory 0" + std::to_string(n));
    EXPECT_EQ(s.text(13 + n, 22, 50), std::string(50, ' ')) << n;
  }
  EXPECT_EQ(s.commands(), (std::vector<std::string>{"00 00 00 07 0A", "00 00 00 02 09"}));
}

TEST(SelectionScreens, ExtendedKeyInTheVfoScreenDoesNotReachTheMenu) {
  // F7 in the menu copies memory to VFO; pressed on the VFO screen it must
  // not do that after the screen has selected VFO A.
  Station s;
  const auto run = run_screen(s, '5', ext(65));
  EXPECT_EQ(run.steps.size(), 5u);  // CAT off, CAT on, VFO A, CAT off, CAT on
  EXPECT_EQ(s.radio.counters().seen.count("MTOV"), 0u);
  EXPECT_EQ(s.radio.state().vfo_a.freq, 1425000u);
}

TEST(SelectionScreens, EveryScreenLeavesTheWorkWindowInDefaultColours) {
  for (auto screen : {VFOMRSELECT, MEMSELECT, MODESELECT, HGSELECT}) {
    Station s;
    s.type("1");   // ignored where it selects nothing...
    s.type("AH");  // ... and these end the others
    screen(s.desk);
    EXPECT_EQ(s.con.current_window(), (render::Window{2, 6, 79, 23}));
    EXPECT_EQ(s.con.attr(), 0x03);
  }
}

TEST(SelectionTables, KeysChooseOnlyTheirOwnChoices) {
  const render::Key a{'a', false}, ext_k{'K', true}, digit{'4', false};
  EXPECT_EQ(choose(vfomr_screen(), a)->code, 0x00);
  EXPECT_EQ(choose(mode_screen(), a)->code, 0x13);
  EXPECT_EQ(choose(mode_screen(), ext_k), nullptr);
  EXPECT_EQ(choose(memory_screen(), digit)->code, 4);
  EXPECT_EQ(choose(memory_screen(), a), nullptr);
  EXPECT_EQ(choose(band_mode_screen(), digit), nullptr);
  // The pointers end at column 55 of the work window, beside the box.
  for (const SelectionScreen* t :
       {&vfomr_screen(), &memory_screen(), &mode_screen(), &band_mode_screen()})
    EXPECT_EQ(t->pointer_col + t->pointer_count + 1, 55) << t->name;
}

}  // namespace
}  // namespace rig::screens
