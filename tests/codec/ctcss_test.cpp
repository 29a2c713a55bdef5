// Tone codes and their frequencies.
#include "codec/ctcss.h"

#include <gtest/gtest.h>

namespace rig {
namespace {

// The codes with a tone run from 21 to 62. The value 0.0 stands for no tone, and 20 and 63 probe
// the first code outside on either side.
TEST(CtcssTones, CodesMapToTonesAndOutsideCodesToNone) {
  EXPECT_DOUBLE_EQ(ctcss_hz(48), 131.8);
  EXPECT_DOUBLE_EQ(ctcss_hz(21), 91.5);
  EXPECT_DOUBLE_EQ(ctcss_hz(30), 250.3);
  EXPECT_DOUBLE_EQ(ctcss_hz(29), 67.0);  // high-Q and standard look alike
  EXPECT_DOUBLE_EQ(ctcss_hz(62), 67.0);
  for (int code : {0, 20, 63, 255}) EXPECT_EQ(ctcss_hz(static_cast<std::uint8_t>(code)), 0.0);
}

// Consecutive codes with 42 entries leave no gap in the table. Codes up to 29 form the high-Q
// group, the rest the standard one.
TEST(CtcssTones, EachGroupFallsAsTheCodeRises) {
  const auto tones = ctcss_tones();
  ASSERT_EQ(tones.size(), 42u);
  for (std::size_t i = 1; i < tones.size(); ++i) {
    SCOPED_TRACE(static_cast<int>(tones[i].code));
    EXPECT_EQ(tones[i].code, tones[i - 1].code + 1);
    EXPECT_EQ(tones[i].high_q, tones[i].code <= 29);
    // The comparison is skipped where the groups meet, because the tone jumps up there: code 29 is
    // 67.0 Hz and code 30 is 250.3 Hz.
    if (tones[i].high_q == tones[i - 1].high_q) {
      EXPECT_LT(tones[i].tenths, tones[i - 1].tenths);
    }
  }
}

// Tones are passed in tenths of a hertz, so 885 is 88.5 Hz. The match is exact: 886 gives no code
// rather than the nearest one.
TEST(CtcssTones, ToneFindsItsCodeWithinItsGroup) {
  EXPECT_EQ(ctcss_code(885, true), 22);
  EXPECT_EQ(ctcss_code(885, false), 58);
  EXPECT_EQ(ctcss_code(2503, false), 30);
  EXPECT_EQ(ctcss_code(2503, true), std::nullopt);
  EXPECT_EQ(ctcss_code(886, false), std::nullopt);
}

TEST(CtcssTones, EntryIsReadToATenthOfAHertzAndNamesTheToneOfThatValue) {
  struct Case {
    const char* entry;
    double hz;  // the value judged
    std::optional<std::uint8_t> code;
  } cases[] = {
      {"131.8", 131.8, 48},
      {"88.5", 88.5, 58},
      {"C88.5", 88.5, 22},
      {"c88.5", 88.5, 22},
      {"67", 67.0, 62},
      {"C67.0", 67.0, 29},
      {" 250.3", 250.3, 30},
      {"88.50", 88.5, 58},
      // Read to the tenth the screen shows: 123.04 is the table's 123.0.
      {"123.04", 123.0, 50},
      {"123.06", 123.1, std::nullopt},
      {"C88.54", 88.5, 22},
      {"1.23e2", 123.0, 50},
      // Where only the high-Q tone exists it is chosen without the C.
      {"74.7", 74.7, 27},
      {"79.7", 79.7, 25},
      {"85.4", 85.4, 23},
      {"91.5", 91.5, 21},
      {"C131.8", 131.8, std::nullopt},
      {"88.6", 88.6, std::nullopt},
      {"-88.5", -88.5, std::nullopt},
      {"0", 0, std::nullopt},
      {"0.04", 0, std::nullopt},
      {"1e20", 1e20, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const ToneEntry t = read_tone_entry(c.entry);
    // A number that names no tone still counts as read, with its value in hz, so a caller can tell
    // 88.6 from abc.
    EXPECT_TRUE(t.number);
    EXPECT_DOUBLE_EQ(t.hz, c.hz);
    // Must be an ASSERT, since the expected code is dereferenced below whenever a tone was found.
    ASSERT_EQ(t.tone.has_value(), c.code.has_value());
    if (t.tone) {
      EXPECT_EQ(t.tone->code, *c.code);
      EXPECT_EQ(t.tone->high_q, *c.code <= 29);
    }
  }
  // A trailing blank spoils the number although a leading one, as in " 250.3" above, does not.
  // Only a single C may stand in front.
  for (const char* entry : {"", "C", "abc", "C-", "88.5 ", "CC88.5"}) {
    SCOPED_TRACE(entry);
    const ToneEntry t = read_tone_entry(entry);
    EXPECT_FALSE(t.number);
    EXPECT_EQ(t.hz, 0.0);
    EXPECT_FALSE(t.tone);
  }
}

}  // namespace
}  // namespace rig
