// The set-frequency screen against the simulator: the drawn screen, the
// table of entries and their bytes on the wire, the entries that get the alarm and
// send nothing, and the frequency the field shows.
#include "screens/set_freq.h"

#include <gtest/gtest.h>

#include <optional>

#include "golden.h"
#include "screen_run.h"
#include "screens/main_frame.h"
#include "sim/radio_state.h"

namespace rig::screens {
namespace {

using testing::golden_mismatch;
using testing::run_entry;
using testing::Station;
using testing::Step;

const Step kVfoA{"00 00 00 00 09", 5};

TEST(SetFreq, ScreenShowsPromptPointerBoxAndBandLimitsWhileItWaits) {
  Station s;
  MAINFRAME(s.ui);
  const auto run = run_entry(s, '2', "145.03075");
  EXPECT_EQ(golden_mismatch(run.waiting, "set_freq.txt"), "");
  const auto attr = [&](int col, int row) { return run.waiting.at(col, row).attr; };
  EXPECT_EQ(attr(57, 6), 0x02);   // "Operating Frequency": green
  EXPECT_EQ(attr(12, 8), 0x03);   // the prompt: cyan
  EXPECT_EQ(attr(37, 8), 0x03);   // the pointer
  EXPECT_EQ(attr(70, 8), 0x03);   // "MHz."
  EXPECT_EQ(attr(57, 7), 0x04);   // the box: red
  EXPECT_EQ(attr(60, 8), 0x02);   // the blanked field
  EXPECT_EQ(attr(15, 10), 0x02);  // band-limits heading, in the table's colour
  EXPECT_EQ(run.waiting.cursor_col(), 60);
  EXPECT_EQ(run.waiting.cursor_row(), 8);
  // The answer: the frequency sent, in the field's colour.
  EXPECT_EQ(run.after.text(8, 58, 17), " 145.03075  MHz. ");
  EXPECT_EQ(run.after.at(59, 8).attr, 0x02);
}

TEST(SetFreq, AcceptedEntriesSelectVfoAThenSetItsFrequency) {
  struct Case {
    const char* entry;
    const char* frame;  // the frequency-set command
    std::uint32_t tuned;
    const char* shown;  // interior of the box afterwards
  } cases[] = {
      {"145.03075", "75 30 50 14 08", 14503075, " 145.03075  MHz. "},
      {"14.2", "00 00 42 01 08", 1420000, "  14.20000  MHz. "},
      {"7", "00 00 70 00 08", 700000, "   7.00000  MHz. "},
      {".5", "00 00 05 00 08", 50000, "   0.50000  MHz. "},
      {"29.99999", "99 99 99 02 08", 2999999, "  29.99999  MHz. "},
      {"0145.03075", "75 30 50 14 08", 14503075, " 145.03075  MHz. "},
      {" 14.2", "00 00 42 01 08", 1420000, "  14.20000  MHz. "},
      // The sixth decimal is dropped on the wire, and the field says so.
      {"145.030759", "75 30 50 14 08", 14503075, " 145.03075  MHz. "},
      {"450", "00 00 00 45 08", 45000000, " 450.00000  MHz. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Station s;
    s.radio.state().status |= sim::flag::VFOB;
    const auto run = run_entry(s, '2', c.entry);
    EXPECT_EQ(run.screen_steps(), (std::vector<Step>{kVfoA, {c.frame, 5}}));
    EXPECT_EQ(run.after.text(8, 58, 17), c.shown);
    EXPECT_EQ(s.radio.state().vfo_a.freq, c.tuned);
    EXPECT_FALSE(s.radio.state().on_vfo_b());
    EXPECT_EQ(s.errors.shown(), 0);
    EXPECT_TRUE(s.speaker.tones().empty());
    // The menu is back with the new frequency in the quick status.
    EXPECT_EQ(s.text(2, 8, 9), run.after.text(8, 59, 9));
    EXPECT_EQ(s.text(3, 3, 14), "Active: VFO A ");
  }
}

TEST(SetFreq, RejectedEntriesShowTheAlarmInTheBoxAndSendNothing) {
  // Outside coverage, not a number, cut to ten characters, or digits that
  // would spell another frequency than the value.
  for (const char* entry :
       {"", "30", "0.09", "449.9", "450.00001", "abc", "14.2 ", "1.4E1", "14.0e0", "12345678901"}) {
    SCOPED_TRACE(entry);
    Station s;
    s.radio.state().status |= sim::flag::VFOB;
    std::string during;
    s.sched.call_after(platform::ms(2500), [&] { during = s.text(8, 58, 17); });
    const auto run = run_entry(s, '2', entry);
    EXPECT_EQ(during, " Frequency error ");
    EXPECT_EQ(run.after.text(8, 58, 17), std::string(17, ' '));
    EXPECT_EQ(run.after.attrs(8, 58, 17), std::string(17, '\0'));
    EXPECT_TRUE(run.screen_steps().empty());
    // The radio is left as it was, VFO B selected.
    EXPECT_TRUE(s.radio.state().on_vfo_b());
    EXPECT_EQ(s.radio.state().vfo_a.freq, 1425000u);
    // One alarm: five warble cycles.
    EXPECT_EQ(s.speaker.tones().size(), 10u);
    EXPECT_TRUE(s.g.FREQERRORFLAG);
  }
}

TEST(SetFreq, LeavesTheWorkWindowInDefaultColours) {
  Station s;
  s.keys.push(13);
  SETFREQ(s.desk);
  EXPECT_EQ(s.con.current_window(), (render::Window{2, 6, 79, 23}));
  EXPECT_EQ(s.con.attr(), 0x03);
}

}  // namespace
}  // namespace rig::screens
