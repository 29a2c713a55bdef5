// Channel line fields by position, and the frequency field as a number.
#include "datafiles/memory_file.h"

#include <gtest/gtest.h>

using namespace rig::datafiles;

TEST(ChannelLine, FieldsAreTakenByCharacterPosition) {
  //                 1       9 1 13 15     22  25
  const std::string line =
      "01431000 88 U 14.3100 + W1AW bulletin station, offset none, notes here......XX";
  // Counting from 1, the frequency is at 1-8, the tone at 10-11, the mode at 13, the shown
  // frequency at 15-21 and the text from 25. What lies past 74 doesn't reach desc.
  const ChannelFields f = take_fields(line.substr(0, kLineChars));
  EXPECT_EQ(f.freqstring, "01431000");
  EXPECT_EQ(f.tone, "88");
  EXPECT_EQ(f.mode, 'U');
  EXPECT_EQ(f.dispfreq, "14.3100");
  EXPECT_EQ(f.desc, "W1AW bulletin station, offset none, notes here....");  // 25-74
  EXPECT_EQ(f.desc.size(), 50u);
}

TEST(ChannelLine, ALineOf26CharactersOrFewerIsNotAChannelLine) {
  EXPECT_FALSE(is_channel_line(std::string(26, 'x')));
  EXPECT_TRUE(is_channel_line(std::string(27, 'x')));
  // This line has exactly 26 characters, so "ab" at 25-26 is all the text there is.
  const ChannelFields f = take_fields("14652000 00 F 146.520   ab");
  EXPECT_EQ(f.desc, "ab");  // fields stop where the line does
}

TEST(ChannelLine, TheFrequencyFieldIsInUnitsOf10HzAndReadsAs0WhenNotANumber) {
  // 1431000 units of 10 Hz are 14310000 Hz, so dividing by 100000 gives 14.31 MHz.
  EXPECT_DOUBLE_EQ(field_mhz("01431000"), 14.31);
  EXPECT_DOUBLE_EQ(field_mhz("14652000"), 146.52);
  EXPECT_DOUBLE_EQ(field_mhz("   10000"), 0.1);  // leading blanks are skipped
  // One bad character makes the whole field 0, even a trailing blank. The string with a NUL needs
  // its length given, and its literal is split so the zeros don't join the octal escape.
  for (const std::string& bad : {std::string("        "), std::string("0143100x"),
                                 std::string("0143\0"
                                             "000",
                                             8),
                                 std::string("1431000 ")})
    EXPECT_EQ(field_mhz(bad), 0.0) << bad;
}
