// Frequency forms and BCD bytes: the worked example, the table of further
// examples, and the edges of each conversion.
#include "codec/freq_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rig {
namespace {

// Builds the string byte by byte because the expected values contain zero bytes, at which a string
// made from a plain C literal would end.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}

// One frequency in its three forms: eight digits in units of 10 Hz, the same digits with their
// pairs in reverse order, and the four packed bytes.
struct FormCase {
  const char* freqint;
  const char* lsdfreq;
  std::string freqset;
};

TEST(FrequencyForms, DigitsBecomeReversedPairsAndThenBcdBytes) {
  const std::vector<FormCase> cases = {
      {"14503075", "75305014", bytes({0x75, 0x30, 0x50, 0x14})},
      {"01431000", "00104301", bytes({0x00, 0x10, 0x43, 0x01})},
      {"00710000", "00007100", bytes({0x00, 0x00, 0x71, 0x00})},
      {"00010000", "00000100", bytes({0x00, 0x00, 0x01, 0x00})},
      {"45000000", "00000045", bytes({0x00, 0x00, 0x00, 0x45})},
      {"02999999", "99999902", bytes({0x99, 0x99, 0x99, 0x02})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.freqint);
    // For 14503075 the pairs 14 50 30 75 come out as 75 30 50 14, and FREQPARM then packs each
    // pair into one byte, 75 into 0x75.
    const auto lsd = MAKELSDMSD(c.freqint, 8);
    EXPECT_EQ(lsd.str(), c.lsdfreq);
    EXPECT_EQ(FREQPARM(lsd.view(), 8).str(), c.freqset);
  }
}

// The string is cut into pairs by position, so " 7 30050" is read as " 7", " 3", "00" and "50". A
// bad pair zeroes its own byte only and the others keep their places.
TEST(FrequencyForms, PairsThatAreNotNumbersBecomeZeroBytes) {
  struct Case {
    std::string lsd;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"0000  45", bytes({0x00, 0x00, 0x00, 0x45})},  // blank pair
      {" 7 30050", bytes({0x07, 0x03, 0x00, 0x50})},  // blank-digit reads as the digit
      {"7 300050", bytes({0x00, 0x30, 0x00, 0x50})},  // digit-blank is not a number
      {"ab12cd34", bytes({0x00, 0x12, 0x00, 0x34})},  // letters
      {"-7000000", bytes({0x00, 0x00, 0x00, 0x00})},  // negative pair: no digit pair
      {"7530", bytes({0x75, 0x30, 0x00, 0x00})},      // pairs past the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lsd);
    EXPECT_EQ(FREQPARM(c.lsd, 8).str(), c.want);
  }
}

TEST(FrequencyForms, OddLengthsAndShortStringsCutTheRun) {
  // An odd length leaves a last pair of one digit: 12 and 3 are reversed to 3 and 12, giving 312.
  EXPECT_EQ(MAKELSDMSD("123", 3).str(), "312");
  // Asking for more than the string holds adds no padding here, whereas FREQPARM fills missing
  // pairs with zero bytes.
  EXPECT_EQ(MAKELSDMSD("1234", 8).str(), "3412");
  EXPECT_EQ(MAKELSDMSD("14503075", 0).str(), "");
  EXPECT_EQ(FREQPARM("123", 3).str(), bytes({0x12, 0x03}));
  // Results stop at ten characters.
  EXPECT_EQ(MAKELSDMSD("123456789012", 12).length(), 10u);
  // Twenty-four digits would make twelve bytes, and the last two are cut.
  EXPECT_EQ(FREQPARM("123456789012345678901234", 24).length(), 10u);
}

TEST(FrequencyForms, MultstringRepeatsOrGivesNothing) {
  EXPECT_EQ(MULTSTRING(0, '0'), "");
  EXPECT_EQ(MULTSTRING(-3, '0'), "");
  // A zero character is a fill like any other: the length counts, not a terminator.
  EXPECT_EQ(MULTSTRING(3, '\0'), std::string(3, '\0'));
  EXPECT_EQ(MULTSTRING(4, '0'), "0000");
  // The result is capped at 255 characters, however many are asked for.
  EXPECT_EQ(MULTSTRING(1000, ' ').size(), 255u);
}

// The tens digit goes to the high half of the byte and the units digit to the low half: 75 becomes
// 7 * 16 + 5 = 117, which is 0x75. From 100 up there is no two-digit form and the result is 0.
TEST(BcdBytes, TranslatePacksEachDecade) {
  for (int v = 0; v <= 99; ++v) {
    SCOPED_TRACE(v);
    EXPECT_EQ(static_cast<std::uint8_t>(TRANSLATE(static_cast<std::uint8_t>(v))),
              (v / 10) * 16 + v % 10);
  }
  EXPECT_EQ(static_cast<std::uint8_t>(TRANSLATE(99)), 0x99);
  EXPECT_EQ(TRANSLATE(100), 0);
  EXPECT_EQ(TRANSLATE(249), 0);
}

// Either half above 9 makes the whole byte read as 0, so 0x1A does not give 10. A result of 0
// therefore does not tell a bad byte from a true 0x00.
TEST(BcdBytes, Bin2BcdHexReadsValidBytesAndZeroesInvalidOnes) {
  struct Case {
    std::uint8_t in;
    int want;
  };
  for (auto c : std::vector<Case>{{0x00, 0},
                                  {0x09, 9},
                                  {0x75, 75},
                                  {0x80, 80},
                                  {0x99, 99},
                                  {0x1A, 0},
                                  {0xA1, 0},
                                  {0xFF, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.in));
    EXPECT_EQ(BIN2BCDHEX(c.in), c.want);
  }
  // The status-flag renderer tests single bits for non-zero.
  for (int bit = 0; bit < 8; ++bit) EXPECT_NE(BIN2BCDHEX(static_cast<std::uint8_t>(1 << bit)), 0);
}

TEST(BcdBytes, HexPairIsTwoUpperCaseDigits) {
  EXPECT_EQ(hex_pair(0x00), "00");
  EXPECT_EQ(hex_pair(0x0A), "0A");
  EXPECT_EQ(hex_pair(0x8F), "8F");
  EXPECT_EQ(hex_pair(0xFF), "FF");
}

TEST(FrequencyFields, RecordFieldIsMostSignificantPairFirst) {
  // The digits 01 44 52 00 read in order give 1445200 units of 10 Hz, that is 14.452 MHz.
  EXPECT_EQ(decode_record_freq(FreqBytes{0x01, 0x44, 0x52, 0x00}), 1445200u);
  EXPECT_EQ(decode_record_freq(FreqBytes{0x14, 0x40, 0x00, 0x00}), 14400000u);
  EXPECT_EQ(decode_record_freq(FreqBytes{0x04, 0x39, 0x99, 0x99}), 4399999u);
  EXPECT_EQ(decode_record_freq(FreqBytes{0x00, 0x00, 0x00, 0x00}), 0u);
  EXPECT_EQ(decode_record_freq(FreqBytes{0x14, 0x5A, 0x30, 0x75}), 14003075u);  // bad byte: 00
  EXPECT_EQ(encode_record_freq(14503075), (FreqBytes{0x14, 0x50, 0x30, 0x75}));
  // Only the low eight digits fit the four bytes, so the leading 1 is dropped.
  EXPECT_EQ(encode_record_freq(123456789), (FreqBytes{0x23, 0x45, 0x67, 0x89}));
}

// Checks the direct encoding against the route through text, so that the two cannot drift apart,
// and that both byte orders decode to the number they were made from.
TEST(FrequencyFields, FreqSetIsLeastSignificantPairFirstAndMatchesFreqparm) {
  for (std::uint32_t f : {14503075u, 1431000u, 10000u, 45000000u, 99999999u, 0u}) {
    SCOPED_TRACE(f);
    const FreqBytes set = encode_freqset(f);
    EXPECT_EQ(decode_freqset(set), f);
    EXPECT_EQ(decode_record_freq(encode_record_freq(f)), f);
    char digits[9];
    // The padding to eight digits matters: 10000 must become 00010000, or the pairs would be cut
    // at other places. The buffer holds these and the terminator.
    std::snprintf(digits, sizeof digits, "%08u", static_cast<unsigned>(f));
    const std::string via_text = FREQPARM(MAKELSDMSD(digits, 8).view(), 8).str();
    EXPECT_EQ(via_text, std::string(set.begin(), set.end()));
  }
}

TEST(FrequencyFields, RecordFieldReadsFromALengthPrefixedRecord) {
  STRING86 rec;
  rec.set_byte(15, 0x01);
  rec.set_byte(16, 0x42);
  rec.set_byte(17, 0x50);
  rec.set_byte(18, 0x00);
  rec.set_length(5);  // the field lies past the length: still read
  EXPECT_EQ(record_freq_at(rec, 15), 1425000u);
}

}  // namespace
}  // namespace rig
