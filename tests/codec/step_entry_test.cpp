// The programmed step typed in kHz: the two bytes it sends, the increment
// they carry, and the entries the command cannot carry or that are not
// numbers at all.
#include "codec/step_entry.h"

#include <gtest/gtest.h>

#include <array>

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
      {"   ", {0x00, 0x00}, 0},  // blanks alone are an empty entry
      {"5.", {0x00, 0x05}, 500},
      {"12.345x", {0x34, 0x12}, 1234},  // the seventh character is never read
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const StepEntry e = read_step_entry(c.entry);
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(e.stepset, c.stepset);
    EXPECT_EQ(e.units, c.units);
  }
}

TEST(StepEntry, EntriesThatAreNotAStepInKilohertzAreRejectedAndSayWhy) {
  using Fault = StepEntry::Fault;
  const struct {
    const char* entry;
    Fault fault;
  } cases[] = {
      {"100", Fault::TooLarge},     {"100.0", Fault::TooLarge},   {"0100", Fault::TooLarge},
      {"123.45", Fault::TooLarge},  {"999", Fault::TooLarge},     {"abc", Fault::NotANumber},
      {"1e1", Fault::NotANumber},   {"ab", Fault::NotANumber},    {"1x", Fault::NotANumber},
      {"a12.5", Fault::NotANumber}, {"-5", Fault::NotANumber},    {"+5", Fault::NotANumber},
      {"1.2.3", Fault::NotANumber}, {".", Fault::NotANumber},     {"5 ", Fault::NotANumber},
      {"12,5", Fault::NotANumber},  {"1234567", Fault::TooLarge},  // read as its first six
                                                                   // characters
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const StepEntry e = read_step_entry(c.entry);
    EXPECT_EQ(e.fault, c.fault);
    EXPECT_EQ(e.stepset, (std::array<std::uint8_t, 2>{0, 0}));
  }
}

}  // namespace
}  // namespace rig
