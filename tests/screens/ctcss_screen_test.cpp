// The CTCSS tone screen against the simulator: the drawn list, the entry
// shown back, and with the tone encoder fitted the tone-set command for a
// tone of the table (standard or high-Q) and a short alarm for any other.
#include "screens/ctcss_screen.h"

#include <gtest/gtest.h>

#include <optional>

#include "golden.h"
#include "screen_run.h"
#include "screens/main_frame.h"

namespace rig::screens {
namespace {

using testing::golden_mismatch;
using testing::run_entry;
using testing::Station;
using testing::Step;

TEST(CtcssScreen, ScreenListsTheTonesBesideTheBox) {
  Station s;
  MAINFRAME(s.ui);
  const auto run = run_entry(s, '9', "131.8");
  EXPECT_EQ(golden_mismatch(run.waiting, "ctcss.txt"), "");
  EXPECT_EQ(run.waiting.at(57, 6).attr, 0x02);   // the box title
  EXPECT_EQ(run.waiting.at(18, 11).attr, 0x02);  // the list
  EXPECT_EQ(run.waiting.at(8, 8).attr, 0x02);    // the prompt
  EXPECT_EQ(run.waiting.at(69, 8).attr, 0x03);   // "Hz."
  EXPECT_EQ(run.waiting.cursor_col(), 62);
  // The legend is drawn again on the way out.
  EXPECT_EQ(run.after.text(25, 1, 8), "1 DF\x1AMem");
}

TEST(CtcssScreen, TypingStopsBeforeTheUnitAndTheEncoderAddsANoteOnTheCTones) {
  for (bool encoder : {false, true}) {
    SCOPED_TRACE(encoder);
    Station s;
    s.g.station.TONEENC = encoder;
    std::string typing;
    s.sched.call_after(platform::ms(2200), [&] { typing = s.text(8, 62, 11); });
    s.type_at(platform::ms(2500), "\r");
    const auto run = testing::run_screen(s, '9', {'1', '2', '3', '.', '0', '4', '5', '6'});
    EXPECT_EQ(typing, "123.045Hz. ");
    EXPECT_EQ(run.waiting.text(21, 58, 19), encoder ? "74.7 79.7 85.4 91.5" : std::string(19, ' '));
    EXPECT_EQ(run.waiting.text(22, 60, 11), encoder ? "need no `C'" : std::string(11, ' '));
  }
}

struct Case {
  const char* entry;
  const char* shown;                // screen row 8 from column 62, before "Hz."
  std::optional<const char*> sent;  // the tone-set command, with the encoder
  std::uint8_t tone_code;           // the radio's tone afterwards
};

TEST(CtcssScreen, WithoutTheEncoderTheEntryIsShownAndNothingSent) {
  const Case cases[] = {
      {"131.8", "131.8  ", std::nullopt, 0},
      {"C88.5", "0.0    ", std::nullopt, 0},
      {"67", "67.0   ", std::nullopt, 0},
      {"abc", "0.0    ", std::nullopt, 0},
      // Seven characters are taken, up to "Hz.": the eighth never is.
      {"123456789", "1234567.0", std::nullopt, 0},
      {"123456", "123456.0", std::nullopt, 0},  // no piece of "Hz." left after it
      {"123.04", "123.0  ", std::nullopt, 0},
      {"74.7", "74.7   ", std::nullopt, 0},
      // A value too wide for the box is written in exponent form, inside it.
      {"1e20", "1.0E+20", std::nullopt, 0},
      {"-1e300", "-1.0E+300", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Station s;
    const auto run = run_entry(s, '9', c.entry);
    // The value, then "Hz." where it leaves room, and nothing else up to the
    // box's edge.
    std::string box = c.shown;
    if (box.size() <= 7) box += "Hz.";
    box.resize(13, ' ');
    EXPECT_EQ(run.after.text(8, 62, 13), box);
    // Nothing written past the box: its right edge and the rows below stand.
    EXPECT_EQ(run.after.at(75, 8).ch, 186);
    for (int row = 9; row <= 23; ++row) EXPECT_EQ(run.after.text(row), run.waiting.text(row));
    EXPECT_TRUE(run.screen_steps().empty());
    EXPECT_TRUE(s.speaker.tones().empty());
    EXPECT_EQ(s.radio.state().vfo_a.tone, 0);
  }
}

TEST(CtcssScreen, WithTheEncoderAToneOfTheTableIsSetInTheRadio) {
  const Case cases[] = {
      {"88.5", "88.5   ", "00 00 85 08 0C", 58},
      {"C88.5", "C88.5  ", "00 01 85 08 0C", 22},
      {"c67.0", "C67.0  ", "00 01 70 06 0C", 29},
      {"67", "67.0   ", "00 00 70 06 0C", 62},
      {"250.3", "250.3  ", "00 00 03 25 0C", 30},
      {" 131.8", "131.8  ", "00 00 18 13 0C", 48},
      // Only the high-Q tone exists: it is chosen without the C, and the
      // answer shows it with its C.
      {"74.7", "C74.7  ", "00 01 47 07 0C", 27},
      {"91.5", "C91.5  ", "00 01 15 09 0C", 21},
      // Read to the tenth shown, and set as shown.
      {"123.04", "123.0  ", "00 00 30 12 0C", 50},
      {"C88.54", "C88.5  ", "00 01 85 08 0C", 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Station s;
    s.g.station.TONEENC = true;
    const auto run = run_entry(s, '9', c.entry);
    EXPECT_EQ(run.after.text(8, 62, 7), c.shown);
    EXPECT_EQ(run.after.text(8, 69, 3), "Hz.");
    EXPECT_EQ(run.screen_steps(), (std::vector<Step>{{*c.sent, 26}}));
    EXPECT_EQ(s.radio.state().vfo_a.tone, c.tone_code);
    EXPECT_EQ(s.g.UPDATE.byte(6), c.tone_code);  // read back with the operating block
    EXPECT_TRUE(s.speaker.tones().empty());
    EXPECT_EQ(s.errors.shown(), 0);
  }
}

TEST(CtcssScreen, WithTheEncoderAnEntryThatNamesNoToneGetsAShortAlarm) {
  const Case cases[] = {
      {"88.6", "88.6   ", std::nullopt, 0},
      {"123.06", "123.1  ", std::nullopt, 0},  // the value shown is the value judged
      {"C131.8", "C131.8 ", std::nullopt, 0},  // no high-Q 131.8
      {"", "0.0    ", std::nullopt, 0},
      {"abc", "0.0    ", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Station s;
    s.g.station.TONEENC = true;
    const auto run = run_entry(s, '9', c.entry);
    EXPECT_EQ(run.after.text(8, 62, 7), c.shown);
    EXPECT_TRUE(run.screen_steps().empty());
    ASSERT_EQ(s.speaker.tones().size(), 10u);  // one warble, 500 ms
    EXPECT_EQ(s.speaker.tones().back().start + s.speaker.tones().back().length -
                  s.speaker.tones().front().start,
              platform::ms(500));
    EXPECT_EQ(s.radio.state().vfo_a.tone, 0);
  }
}

}  // namespace
}  // namespace rig::screens
