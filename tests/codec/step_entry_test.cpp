// The programmed step typed in kHz: the two bytes it sends, the increment
// they carry, and the entries the command cannot carry.
#include "codec/step_entry.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace rig {
namespace {

TEST(StepEntry, EntriesGiveTheStepBytesOfTheirFirstFourDigits) {
  struct Case {
    const char* entry;
    std::array<std::uint8_t, 2> stepset;
    int units;
  } cases[] = {
      {"12.34", {0x34, 0x12}, 1234},
      {"5", {0x00, 0x05}, 500},
      {"2.5", {0x50, 0x02}, 250},
      {".5", {0x50, 0x00}, 50},
      {"12.345", {0x34, 0x12}, 1234},  // decimals past the second are gone
      {"12", {0x00, 0x12}, 1200},
      {"", {0x00, 0x00}, 0},
      {"99.99", {0x99, 0x99}, 9999},
      {" 5", {0x00, 0x05}, 500},  // leading blanks dropped
      {"12.34567", {0x34, 0x12}, 1234},
      // Leading zeros go when what is left fits the two places.
      {"012.5", {0x50, 0x12}, 1250},
      {"000.5", {0x50, 0x00}, 50},
      {"0005", {0x00, 0x05}, 500},
      // Pairs that are not digits give 00, as the original program did.
      {"ab", {0x00, 0x00}, 0},
      {"1x", {0x00, 0x00}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const auto e = read_step_entry(c.entry);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->stepset, c.stepset);
    EXPECT_EQ(e->units, c.units);
  }
}

TEST(StepEntry, IncrementsOfAHundredKilohertzAndMoreAreNotCarried) {
  for (const char* entry : {"100", "100.0", "0100", "123.45", "999", "a12.5"}) {
    SCOPED_TRACE(entry);
    EXPECT_EQ(read_step_entry(entry), std::nullopt);
  }
}

}  // namespace
}  // namespace rig
