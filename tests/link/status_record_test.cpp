// The status record's layout table and its accessors over UPDATE.
#include "link/status_record.h"

#include <gtest/gtest.h>

#include <vector>

using namespace rig;
using namespace rig::link::record;

namespace {

// Checks the layout table and the accessors against records built by hand. record_of turns a byte
// list into the STRING86 the accessors take, zero bytes included, and its length stands for that
// of the reply. Positions in a record count from 1, so b[n] in a test is position n + 1.
STRING86 record_of(const std::vector<std::uint8_t>& bytes) {
  STRING86 r;
  for (std::uint8_t b : bytes) r.push_back(static_cast<char>(b));
  return r;
}

}  // namespace

TEST(StatusRecordLayout, FieldsTileTheRecordAndEachLiesWithinItsReplyLength) {
  int next = 1;
  for (const Field& f : kLayout) {
    SCOPED_TRACE(std::string(f.name));
    EXPECT_EQ(f.pos, next);
    EXPECT_LE(f.pos + f.len - 1, f.reply);
    // Nothing shorter than the field's reply length holds it all.
    for (int n : {5, 8, 26, 86}) {
      // A field ending at position 8 must name reply 8: had it 26, n = 8 would fail, as 8 < 8 is
      // false.
      if (n < f.reply) {
        EXPECT_LT(n, f.pos + f.len - 1);
      }
    }
    next = f.pos + f.len;
  }
  EXPECT_EQ(next, kLength + 1);
  EXPECT_EQ(mem_block(0), 27);
  EXPECT_EQ(mem_block(9), 81);
}

TEST(StatusRecord, ReadsBlocksFlagsModesAndTheChannelNumber) {
  std::vector<std::uint8_t> b(86, 0);
  b[0] = 0x29;                                             // PTT, SPLIT, MEMR
  // Four BCD bytes in units of 10 Hz: 01 44 52 00 reads as 1445200.
  b[1] = 0x01, b[2] = 0x44, b[3] = 0x52, b[4] = 0x00;      // 14.452 MHz
  b[5] = 0x07, b[6] = 0x0A;                                // tone, CW
  b[7] = 9;                                                // channel 9
  b[80] = 0x04, b[81] = 0x39, b[82] = 0x99, b[83] = 0x99;  // 43.99999 MHz
  b[84] = 0x12, b[85] = 0x07;                              // tone, no mode
  const STRING86 rec = record_of(b);

  EXPECT_TRUE(flag_set(rec, flag::PTT));
  EXPECT_TRUE(flag_set(rec, flag::SPLIT));
  EXPECT_TRUE(flag_set(rec, flag::MEMR));
  for (auto m : {flag::HAMGEN, flag::TXINH, flag::VFO, flag::CLAR, flag::CATS})
    EXPECT_FALSE(flag_set(rec, m));

  EXPECT_EQ(operating(rec), (Block{1445200, 0x07, 0x0A}));
  EXPECT_EQ(mode_of(operating(rec).mode), Mode::CW);
  EXPECT_EQ(channel_number(rec), 9);
  EXPECT_EQ(memory_channel(rec, 9), (Block{4399999, 0x12, 0x07}));
  EXPECT_FALSE(names_a_mode(mode_of(0x07)));
  EXPECT_EQ(memory_channel(rec, 0).freq, 0u);
  EXPECT_EQ(active_mode_pos(rec), 86);  // memory mode, channel 9
}

TEST(StatusRecord, ActiveModeByteFollowsVfoAVfoBOrMemory) {
  std::vector<std::uint8_t> b(86, 0);
  EXPECT_EQ(active_mode_pos(record_of(b)), 20);
  b[0] = flag::VFO;
  EXPECT_EQ(active_mode_pos(record_of(b)), 26);
  b[0] = flag::MEMR;
  b[7] = 2;
  // Block 2 starts at 27 + 2 x 6 = 39 and its mode is the sixth byte, hence 44.
  EXPECT_EQ(active_mode_pos(record_of(b)), 44);
}

TEST(StatusRecord, HasFieldFollowsTheLengthOfTheLastReply) {
  const STRING86 five = record_of({1, 2, 3, 4, 5});
  // Five bytes just hold the frequency at positions 2 to 5; the channel number, at position 8,
  // lies beyond them.
  EXPECT_TRUE(has_field(five, OPFREQ, 4));
  EXPECT_FALSE(has_field(five, CHANNEL));
  EXPECT_FALSE(has_field(STRING86{}, STATUS));
  EXPECT_TRUE(has_field(record_of(std::vector<std::uint8_t>(86, 0)), mem_block(9), kBlockLength));
}
