// The operator's MHz entry: the digits formed from its text and sent, the
// value the coverage test sees, and the entries whose digits would spell
// another frequency.
#include "codec/mhz_entry.h"

#include <gtest/gtest.h>

#include <optional>

namespace rig {
namespace {

struct CountingAlarm : FrequencyAlarm {
  int count = 0;
  void frequency_error() override { ++count; }
};

struct Case {
  const char* entry;
  double freqtune;
  std::optional<FreqBytes> freqset;  // none: the digits do not spell the value
};

TEST(MhzEntry, PlainDecimalEntriesFormTheirDigitsFromTheText) {
  const Case cases[] = {
      {"145.03075", 145.03075, FreqBytes{0x75, 0x30, 0x50, 0x14}},
      {"14.2", 14.2, FreqBytes{0x00, 0x00, 0x42, 0x01}},
      {"7", 7, FreqBytes{0x00, 0x00, 0x70, 0x00}},
      {".5", 0.5, FreqBytes{0x00, 0x00, 0x05, 0x00}},
      {"5.", 5, FreqBytes{0x00, 0x00, 0x50, 0x00}},
      {"29.99999", 29.99999, FreqBytes{0x99, 0x99, 0x99, 0x02}},
      {"0145.03075", 145.03075, FreqBytes{0x75, 0x30, 0x50, 0x14}},
      {"0.1", 0.1, FreqBytes{0x00, 0x00, 0x01, 0x00}},
      {"450", 450, FreqBytes{0x00, 0x00, 0x00, 0x45}},
      // Leading blanks are dropped before the digits are formed.
      {" 14.2", 14.2, FreqBytes{0x00, 0x00, 0x42, 0x01}},
      {"   7.1", 7.1, FreqBytes{0x00, 0x00, 0x71, 0x00}},
      // The sixth decimal is dropped on the wire.
      {"145.030759", 145.030759, FreqBytes{0x75, 0x30, 0x50, 0x14}},
      // Only the first ten characters are read.
      {"145.0307599999", 145.030759, FreqBytes{0x75, 0x30, 0x50, 0x14}},
      {"  145.03075", 145.0307, FreqBytes{0x70, 0x30, 0x50, 0x14}},
      {"+14.25", 14.25, FreqBytes{0x00, 0x50, 0x42, 0x01}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const MhzEntry e = read_mhz_entry(c.entry);
    EXPECT_DOUBLE_EQ(e.freqtune, c.freqtune);
    ASSERT_TRUE(e.units.has_value());
    EXPECT_EQ(e.freqset, *c.freqset);
    EXPECT_EQ(encode_freqset(*e.units), e.freqset);
  }
}

TEST(MhzEntry, EntriesWhoseDigitsSpellAnotherFrequencyHaveNone) {
  const Case cases[] = {
      {"1.4E1", 14, std::nullopt},       // exponent form: its digits would say 1.4
      {"14.0e0", 14, std::nullopt},      // exponent form, though its digits happen to say 14.0
      {"1234.5", 1234.5, std::nullopt},  // only 234 fits the three whole places
      {"-7.1", -7.1, std::nullopt},     {"", 0, std::nullopt}, {"abc", 0, std::nullopt},
      {"14.2 ", 0, std::nullopt},  // a blank after the digits: not a number
      {"1 4", 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const MhzEntry e = read_mhz_entry(c.entry);
    EXPECT_DOUBLE_EQ(e.freqtune, c.freqtune);
    EXPECT_FALSE(e.units.has_value());
  }
}

TEST(MhzEntry, AcceptRaisesOneAlarmForCoverageOrDigitsAndNoneForAGoodEntry) {
  struct Accept {
    const char* entry;
    bool accepted;
  } cases[] = {
      {"145.03075", true}, {"29.99999", true}, {"", false},      {"30", false},
      {"1.4E1", false},    {"14.0e0", false},  {"449.9", false}, {"0.09", false},
  };
  for (const Accept& c : cases) {
    SCOPED_TRACE(c.entry);
    TRXCGLO g;
    g.station = Station{};
    g.FREQERRORFLAG = c.accepted;  // the opposite of what the test must leave
    CountingAlarm alarm;
    const auto e = accept_mhz_entry(g, c.entry, alarm);
    EXPECT_EQ(e.has_value(), c.accepted);
    EXPECT_EQ(g.FREQERRORFLAG, !c.accepted);
    EXPECT_EQ(alarm.count, c.accepted ? 0 : 1);
  }
}

}  // namespace
}  // namespace rig
