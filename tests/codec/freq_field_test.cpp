// The data files' frequency field: read only when its characters spell the
// frequency its value is tested as.
#include "codec/freq_field.h"

#include <gtest/gtest.h>

#include <string>

#include "codec/number.h"

namespace rig {
namespace {

TEST(FreqField, DigitsWithLeadingBlanksAreReadAsTodayAndEverythingElseIsNot) {
  struct Case {
    std::string field;
    bool read;
    const char* freqint;
    FreqBytes freqset;
  };
  const Case cases[] = {
      {"01431000", true, "01431000", {0x00, 0x10, 0x43, 0x01}},
      {"14652000", true, "14652000", {0x00, 0x20, 0x65, 0x14}},
      {" 1431000", true, "01431000", {0x00, 0x10, 0x43, 0x01}},
      {"     710", true, "00000710", {0x10, 0x07, 0x00, 0x00}},
      {"00000000", true, "00000000", {0x00, 0x00, 0x00, 0x00}},
      {"99999999", true, "99999999", {0x99, 0x99, 0x99, 0x99}},
      // Each would be tested as one frequency and programmed as another.
      {"1431000.", false, "", {}},  // 14.31 MHz tested, 143.1 MHz sent
      {"1.44E+07", false, "", {}},  // 144 MHz tested, 4.40007 MHz sent
      {"0144e+05", false, "", {}},  // 144 MHz tested, 14.40005 MHz sent
      {"14310.00", false, "", {}},  // 0.1431 MHz tested, 143.1 MHz sent
      {"00001E99", false, "", {}},
      {"+1431000", false, "", {}},
      {"-0000001", false, "", {}},
      {"0143100 ", false, "", {}},  // a blank after the digits
      {"01 31000", false, "", {}},  // one inside them
      {"        ", false, "", {}},  // no digit at all
      {"0143\t000", false, "", {}},
      {std::string("0143\0"
                   "000",
                   8),
       false,
       "",
       {}},
      {"0143100", false, "", {}},    // seven characters
      {"014310000", false, "", {}},  // nine
      {"", false, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.field + "\"");
    const auto f = read_freq_field(c.field);
    ASSERT_EQ(f.has_value(), c.read);
    if (!f) continue;
    EXPECT_EQ(f->freqint, c.freqint);
    EXPECT_EQ(f->freqset, c.freqset);
    // The value and the characters agree: the number the field reads as,
    // the digits it is sent as.
    const auto value = text_to_real(c.field);
    ASSERT_TRUE(value.ok());
    EXPECT_EQ(f->mhz, value.value / 100000.0);
    EXPECT_EQ(f->units10hz, decode_freqset(f->freqset));
  }
}

}  // namespace
}  // namespace rig
