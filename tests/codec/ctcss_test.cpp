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

}  // namespace
}  // namespace rig
