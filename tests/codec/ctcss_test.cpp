// Tone codes and their frequencies.
#include "codec/ctcss.h"

#include <gtest/gtest.h>

namespace rig {
namespace {

TEST(CtcssTones, CodesMapToTonesAndOutsideCodesToNone) {
  EXPECT_DOUBLE_EQ(ctcss_hz(48), 131.8);
  EXPECT_DOUBLE_EQ(ctcss_hz(21), 91.5);
  EXPECT_DOUBLE_EQ(ctcss_hz(30), 250.3);
  EXPECT_DOUBLE_EQ(ctcss_hz(29), 67.0);  // high-Q and standard look alike
  EXPECT_DOUBLE_EQ(ctcss_hz(62), 67.0);
  for (int code : {0, 20, 63, 255}) EXPECT_EQ(ctcss_hz(static_cast<std::uint8_t>(code)), 0.0);
}

TEST(CtcssTones, EachGroupFallsAsTheCodeRises) {
  const auto tones = ctcss_tones();
  ASSERT_EQ(tones.size(), 42u);
  for (std::size_t i = 1; i < tones.size(); ++i) {
    SCOPED_TRACE(static_cast<int>(tones[i].code));
    EXPECT_EQ(tones[i].code, tones[i - 1].code + 1);
    EXPECT_EQ(tones[i].high_q, tones[i].code <= 29);
    if (tones[i].high_q == tones[i - 1].high_q) {
      EXPECT_LT(tones[i].tenths, tones[i - 1].tenths);
    }
  }
}

TEST(CtcssTones, ToneFindsItsCodeWithinItsGroup) {
  EXPECT_EQ(ctcss_code(885, true), 22);
  EXPECT_EQ(ctcss_code(885, false), 58);
  EXPECT_EQ(ctcss_code(2503, false), 30);
  EXPECT_EQ(ctcss_code(2503, true), std::nullopt);
  EXPECT_EQ(ctcss_code(886, false), std::nullopt);
}

TEST(CtcssTones, EntryNamesAToneWithTheHighQChoiceItsCGives) {
  struct Case {
    const char* entry;
    std::optional<std::uint8_t> code;
  } cases[] = {
      {"131.8", 48},
      {"88.5", 58},
      {"C88.5", 22},
      {"c88.5", 22},
      {"67", 62},
      {"C67.0", 29},
      {" 250.3", 30},
      {"88.50", 58},
      // Where only the high-Q tone exists it is chosen without the C.
      {"74.7", 27},
      {"79.7", 25},
      {"85.4", 23},
      {"91.5", 21},
      {"C131.8", std::nullopt},
      {"88.6", std::nullopt},
      {"88.55", std::nullopt},
      {"", std::nullopt},
      {"C", std::nullopt},
      {"abc", std::nullopt},
      {"-88.5", std::nullopt},
      {"0", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const auto t = named_tone(c.entry);
    ASSERT_EQ(t.has_value(), c.code.has_value());
    if (t) {
      EXPECT_EQ(t->code, *c.code);
      EXPECT_EQ(t->high_q, *c.code <= 29);
    }
  }
}

}  // namespace
}  // namespace rig
