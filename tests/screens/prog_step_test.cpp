// The programmed step screen against the simulator: the drawn screen in both
// directions, the table of entries and their bytes on the wire, the increment shown,
// and the entries the command cannot carry or that are not numbers.
#include "screens/prog_step.h"

#include <gtest/gtest.h>

#include "golden.h"
#include "screen_run.h"
#include "screens/main_frame.h"

namespace rig::screens {
namespace {

using testing::golden_mismatch;
using testing::run_entry;
using testing::Station;
using testing::Step;

// The snapshot is taken before the entry is typed, so the cursor still stands at the field's first
// column, 62. Only the down screen is compared whole with the golden file; for up, the heading
// alone is checked, on a station whose main frame was not drawn.
TEST(ProgStep, ScreenAsksForTheIncrementWithTheDirectionInItsName) {
  Station s;
  MAINFRAME(s.ui);
  const auto run = run_entry(s, '3', "12.34");
  EXPECT_EQ(golden_mismatch(run.waiting, "prog_step_down.txt"), "");
  for (int col : {57, 12, 37, 68, 62}) EXPECT_EQ(run.waiting.at(col, col == 57 ? 6 : 8).attr, 0x02);
  EXPECT_EQ(run.waiting.cursor_col(), 62);
  Station u;
  const auto up = run_entry(u, '4', "12.34");
  EXPECT_EQ(up.waiting.text(4, 24, 35), "Set Increment for Frequency Step UP");
}

// Four digits fill two bytes, the lower pair first: 12.34 is 1234 units and goes out as 34 12.
// Further digits are dropped, so 12.345 sends the same bytes; a leading zero does not count, and
// an empty entry still sends a step of zero.
TEST(ProgStep, EntriesSelectVfoAThenStepByTheirFirstFourDigits) {
  struct Case {
    const char* entry;
    const char* down;  // the step command for "3"; "4" ends in 04
    const char* shown;
    int units;  // 10 Hz
  } cases[] = {
      {"12.34", "00 00 34 12 05", "12.34", 1234},  {"5", "00 00 00 05 05", "5.00 ", 500},
      {"2.5", "00 00 50 02 05", "2.50 ", 250},     {".5", "00 00 50 00 05", "0.50 ", 50},
      {"12.345", "00 00 34 12 05", "12.34", 1234}, {"", "00 00 00 00 05", "0.00 ", 0},
      {"12", "00 00 00 12 05", "12.00", 1200},     {"012.5", "00 00 50 12 05", "12.50", 1250},
      {"99.99", "00 00 99 99 05", "99.99", 9999},
  };
  for (const Case& c : cases) {
    for (char key : {'3', '4'}) {
      SCOPED_TRACE(std::string(1, key) + " " + c.entry);
      Station s;
      s.radio.state().status |= 0x10;  // on VFO B: the step is for VFO A
      const auto run = run_entry(s, key, c.entry);
      std::string frame = c.down;
      if (key == '4') frame.back() = '4';
      EXPECT_EQ(run.screen_steps(), (std::vector<Step>{{"00 00 00 00 09", 5}, {frame, 5}}));
      EXPECT_EQ(run.after.text(8, 62, 6), std::string(c.shown) + " ");
      EXPECT_EQ(run.after.text(8, 68, 4), "KHz.");
      // Each key gets a fresh station, so VFO A starts from 1425000 every time: an entry of 5 is
      // 500 units, leaving 1424500 after "3" and 1425500 after "4".
      EXPECT_EQ(s.radio.state().vfo_a.freq,
                static_cast<std::uint32_t>(key == '3' ? 1425000 - c.units : 1425000 + c.units));
      EXPECT_FALSE(s.radio.state().on_vfo_b());
    }
  }
}

TEST(ProgStep, AnEntryThatCannotBeSentGetsItsAlarmAndSendsNothing) {
  const struct {
    const char* entry;
    const char* alarm;
  } cases[] = {
      {"100", " Step over 99.99 "},   {"100.00", " Step over 99.99 "},
      {"123.4", " Step over 99.99 "}, {"0100", " Step over 99.99 "},
      {"abc", "  Not a number   "},   {"1e1", "  Not a number   "},
      {"-5", "  Not a number   "},    {"1.2.3", "  Not a number   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    Station s;
    s.radio.state().status |= 0x10;
    std::string during;
    std::uint8_t attr = 0;
    // run_entry pushes the keys 2000 ms in, so this reads the box half a second later, while the
    // alarm stands. It has to be scheduled beforehand, because run_entry returns only after the
    // box is blank again.
    s.sched.call_after(platform::ms(2500), [&] {
      during = s.text(8, 58, 17);
      attr = s.attr(58, 8);
    });
    const auto run = run_entry(s, '4', c.entry);
    EXPECT_EQ(during, c.alarm);
    EXPECT_EQ(attr, 0xCF);                     // blinking white on red
    ASSERT_EQ(s.speaker.tones().size(), 10u);  // the warble
    EXPECT_EQ(s.speaker.tones()[0].hz, 1000);
    EXPECT_EQ(run.after.text(8, 58, 17), std::string(17, ' '));
    // Even the VFO A selection is held back, which is why the radio stays on VFO B.
    EXPECT_TRUE(run.screen_steps().empty());
    EXPECT_TRUE(s.radio.state().on_vfo_b());
    EXPECT_EQ(s.radio.state().vfo_a.freq, 1425000u);
  }
}

}  // namespace
}  // namespace rig::screens
