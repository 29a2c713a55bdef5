// Text-to-number conversion: what reads as a number and what reads as 0.
#include "codec/number.h"

#include <gtest/gtest.h>

#include <vector>

namespace rig {
namespace {

// Table-driven checks of text_to_integer and text_to_real, which return a value together with a
// code: 0 when the whole text was read, otherwise the position where reading stopped. Leading
// blanks are skipped, but a trailing one spoils the number, and a failed read gives the value 0.
TEST(TextToInteger, ReadsSignedDigitsAfterLeadingBlanks) {
  struct Case {
    const char* text;
    int value;
    int code;
  };
  // Positions count from 1, and text that runs out stops one past its end: two blanks give 3, "-"
  // gives 2. 2147483648 stops at 10, the digit that takes it past the int range.
  const std::vector<Case> cases = {
      {"75", 75, 0},
      {" 7", 7, 0},
      {"  -7", -7, 0},
      {"+12", 12, 0},
      {"007", 7, 0},
      {"", 0, 1},
      {"  ", 0, 3},
      {"7 ", 0, 2},
      {"1a", 0, 2},
      {"-", 0, 2},
      {"$1F", 0, 1},
      {"1.5", 0, 2},
      {"2147483647", 2147483647, 0},
      {"2147483648", 0, 10},
      {"-2147483648", -2147483647 - 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto n = text_to_integer(c.text);
    EXPECT_EQ(n.value, c.value);
    EXPECT_EQ(n.code, c.code);
  }
}

TEST(TextToReal, ReadsDecimalAndExponentFormsWhole) {
  struct Case {
    const char* text;
    double value;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"145.03075", 145.03075, true},
      {"  7.1", 7.1, true},
      {"7", 7.0, true},
      {".5", 0.5, true},
      {"1.", 1.0, true},
      {"-1.5", -1.5, true},
      {"+14.2", 14.2, true},
      {"1.45E2", 145.0, true},
      {"5e-1", 0.5, true},
      {"0145.03075", 145.03075, true},
      {"", 0, false},
      {".", 0, false},
      {"145.03075 ", 0, false},
      {"1,5", 0, false},
      {"C88.5", 0, false},
      {"1e", 0, false},
      {"1e+", 0, false},
      {"e5", 0, false},
      {"inf", 0, false},
      {"nan", 0, false},
      {"1e999", 0, false},
      {"0x10", 0, false},
      {"1..2", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto n = text_to_real(c.text);
    EXPECT_EQ(n.ok(), c.ok);
    // Exact comparison, and failed rows must give 0 as well.
    EXPECT_EQ(n.value, c.value);
  }
}

TEST(TextToReal, GivesTheSameDoubleAsTheLiteral) {
  // The coverage limits are compared exactly against entries.
  EXPECT_EQ(text_to_real("449.99999").value, 449.99999);
  EXPECT_EQ(text_to_real("147.9999").value, 147.9999);
  EXPECT_EQ(text_to_real("29.99999").value, 29.99999);
}

TEST(TextToReal, ErrorCodeIsWhereReadingStopped) {
  EXPECT_EQ(text_to_real("145.03075 ").code, 10);
  // Skipped blanks still count, so the x is character 3.
  EXPECT_EQ(text_to_real("  x").code, 3);
}

}  // namespace
}  // namespace rig
