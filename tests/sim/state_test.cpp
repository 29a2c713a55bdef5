// What each command does to the radio, sent over the wire as the program
// sends it, and the band keys' stepping.
#include <gtest/gtest.h>

#include <functional>

#include "sim/bands.h"
#include "sim/sim_fixture.h"

namespace rig::sim::test {
namespace {

// The operation code is the last of the five bytes, and p sits just before it. For example,
// p4(0x08, 0x0A) sends 00 00 00 08 0A, which selects channel 8.
Frame p4(std::uint8_t p, std::uint8_t op) {
  return {0, 0, 0, p, op};
}
// Operation 0x0A covers many actions, and p alone tells them apart: 0x30 toggles split, 0x60
// stores to memory, while small values such as 0x03 or 0x08 select a channel. A wrong p therefore
// still makes a valid command, only a different one.
const Frame kUp = p4(0x00, 0x02), kDown = p4(0x00, 0x03), kBandUp = p4(0x00, 0x06),
            kBandDown = p4(0x00, 0x07), kVfoA = p4(0x00, 0x09), kVfoB = p4(0x01, 0x09),
            kMemory = p4(0x02, 0x09), kSplit = p4(0x30, 0x0A), kClar = p4(0x40, 0x0A),
            kMtoV = p4(0x50, 0x0A), kVtoM = p4(0x60, 0x0A), kSwap = p4(0x70, 0x0A),
            kAclr = p4(0x80, 0x0A), kCatOn = p4(0x00, 0x00), kCatOff = p4(0x01, 0x00),
            kCheck = p4(0x00, 0x01), kGeneral = p4(0x21, 0x0A), kHam = p4(0x20, 0x0A);
// The frequency is packed BCD with the lowest pair of digits first. Read backwards, 14 50 30 75
// gives 14503075, in units of 10 Hz.
const Frame kSet145{0x75, 0x30, 0x50, 0x14, 0x08};  // 145.03075 MHz

struct Case {
  const char* name;
  std::vector<Frame> frames;
  // Gets the state after the last frame and a copy taken before the first, so a case can also show
  // what must stay untouched.
  std::function<void(const RadioState& s, const RadioState& before)> check;
};

TEST(SimState, EachCommandChangesWhatItShould) {
  // Expected frequencies start from VFO A at 1425000. The step bytes 34 12 are BCD 1234, giving
  // 1426234, and 00 05 are 500 down, giving 1424500. In the tone frames 85 08 reads 0885, or 88.5
  // Hz, and the second byte picks the group, so the same tone is number 22 with 0x01 and 58 with
  // 0x00.
  const std::vector<Case> cases = {
      {"frequency set goes to VFO A in use",
       {kSet145},
       [](auto& s, auto& b) {
         EXPECT_EQ(s.vfo_a.freq, 14503075u);
         EXPECT_EQ(s.vfo_b, b.vfo_b);
       }},
      {"frequency set goes to VFO B in use",
       {kVfoB, kSet145},
       [](auto& s, auto& b) {
         EXPECT_EQ(s.vfo_b.freq, 14503075u);
         EXPECT_EQ(s.vfo_a, b.vfo_a);
         EXPECT_EQ(s.status & flag::VFOB, flag::VFOB);
       }},
      {"memory mode tunes a working copy until VFO to memory",
       {kMemory, kSet145},
       [](auto& s, auto& b) {
         EXPECT_EQ(s.record()[0] & flag::MEMR, flag::MEMR);
         EXPECT_EQ(s.operating().freq, 14503075u);
         // Channel 0 is the one in use here, and its stored block must survive the tuning.
         EXPECT_EQ(s.mem[0], b.mem[0]);
       }},
      {"VFO to memory in memory mode stores the working copy",
       {kMemory, kSet145, kVtoM},
       [](auto& s, auto&) { EXPECT_EQ(s.mem[0].freq, 14503075u); }},
      {"10 Hz up and down",
       {kUp, kUp, kDown},
       [](auto& s, auto&) { EXPECT_EQ(s.vfo_a.freq, 1425001u); }},
      {"programmed step up 12.34 kHz",
       {{0, 0, 0x34, 0x12, 0x04}},
       [](auto& s, auto&) { EXPECT_EQ(s.vfo_a.freq, 1426234u); }},
      {"programmed step down 5 kHz",
       {{0, 0, 0x00, 0x05, 0x05}},
       [](auto& s, auto&) { EXPECT_EQ(s.vfo_a.freq, 1424500u); }},
      {"band up and down on ham bands",
       {kBandUp, kBandUp, kBandDown},
       [](auto& s, auto&) { EXPECT_EQ(s.vfo_a.freq, 1806800u); }},
      {"band up in general coverage moves 1 MHz",
       {kGeneral, kBandUp},
       [](auto& s, auto&) {
         EXPECT_EQ(s.status & flag::HAMGEN, flag::HAMGEN);
         // 14.25 MHz plus 1 MHz. With ham bands selected the same key would have gone to 18.068
         // MHz.
         EXPECT_EQ(s.vfo_a.freq, 1525000u);
       }},
      {"ham bands again",
       {kGeneral, kHam},
       [](auto& s, auto&) { EXPECT_EQ(s.status & flag::HAMGEN, 0); }},
      {"channel select stays in VFO mode",
       {p4(0x07, 0x0A)},
       [](auto& s, auto&) {
         EXPECT_EQ(s.channel, 7);
         EXPECT_FALSE(s.memory_mode());
         EXPECT_EQ(s.record()[7], 7);
       }},
      {"channel select in memory mode loads the channel",
       {kMemory, p4(0x08, 0x0A)},
       [](auto& s, auto& b) { EXPECT_EQ(s.operating(), b.mem[8]); }},
      {"mode set", {p4(0x14, 0x0A)}, [](auto& s, auto&) { EXPECT_EQ(s.vfo_a.mode, mode::FM); }},
      {"split and clarifier toggle",
       {kSplit, kClar, kSplit},
       [](auto& s, auto&) {
         // Split is toggled twice and ends off, the clarifier once and ends on. Masking both flags
         // checks the two results together.
         EXPECT_EQ(s.status & (flag::SPLIT | flag::CLAR), flag::CLAR);
         EXPECT_EQ(s.clar, s.vfo_a);
       }},
      {"clear turns split and clarifier off",
       {kSplit, kClar, kAclr},
       [](auto& s, auto&) { EXPECT_EQ(s.status & (flag::SPLIT | flag::CLAR), 0); }},
      {"memory to VFO copies the channel",
       {p4(0x08, 0x0A), kMtoV},
       [](auto& s, auto& b) { EXPECT_EQ(s.vfo_a, b.mem[8]); }},
      {"swap exchanges the VFOs",
       {kSwap},
       [](auto& s, auto& b) {
         // Both sides are compared with the earlier copy, so a swap that overwrote one VFO before
         // reading it would fail.
         EXPECT_EQ(s.vfo_a, b.vfo_b);
         EXPECT_EQ(s.vfo_b, b.vfo_a);
       }},
      {"swap in memory mode exchanges channel and VFO",
       {kMemory, kSwap},
       [](auto& s, auto& b) {
         EXPECT_EQ(s.mem[0], b.vfo_a);
         EXPECT_EQ(s.vfo_a, b.mem[0]);
         // The working copy has to follow the channel's new contents, or the radio would stay on
         // the block that has just moved to VFO A.
         EXPECT_EQ(s.operating(), b.vfo_a);
       }},
      {"CAT on and off",
       {kCatOn},
       [](auto& s, auto&) { EXPECT_EQ(s.status & flag::CATS, flag::CATS); }},
      {"CAT off", {kCatOn, kCatOff}, [](auto& s, auto&) { EXPECT_EQ(s.status & flag::CATS, 0); }},
      {"tone set: high-Q and standard groups",
       {{0, 0x01, 0x85, 0x08, 0x0C}},
       [](auto& s, auto&) { EXPECT_EQ(s.vfo_a.tone, 22); }},
      {"tone set: standard",
       {{0, 0x00, 0x85, 0x08, 0x0C}},
       [](auto& s, auto&) { EXPECT_EQ(s.vfo_a.tone, 58); }},
      {"tone set: a tone the radio lacks changes nothing",
       {{0, 0x00, 0x86, 0x08, 0x0C}},
       [](auto& s, auto& b) { EXPECT_EQ(s.vfo_a, b.vfo_a); }},
      {"check and unknown commands change nothing",
       {kCheck, p4(0x99, 0x0A), p4(0x00, 0x0F)},
       [](auto& s, auto& b) { EXPECT_EQ(s.record(), b.record()); }},
      {"channel programming sequence, then memory mode",
       {kVfoA, p4(0x03, 0x0A), {0x00, 0x10, 0x43, 0x01, 0x08}, p4(0x11, 0x0A), kVtoM, kMemory},
       [](auto& s, auto&) {
         // The order of the frames matters: channel 3 is selected first, then VFO A gets 01 43 10
         // 00, or 14.31 MHz, and its mode, and only then is it stored. The store goes to the
         // selected channel although the radio is in VFO mode.
         EXPECT_EQ(s.mem[3], (Block{1431000, 0, mode::USB}));
         EXPECT_EQ(s.operating(), s.mem[3]);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimRig r;
    // This must be a copy, since a reference could follow the changes made by the frames below.
    const RadioState before = r.sim.state();
    for (const Frame& f : c.frames) {
      // The count must come from the set the simulator answers with. VFO to memory, for one,
      // returns 68 bytes in this set and 86 in the other.
      const int n = reply_length(f, ReplyLengths::Manual);
      const auto x = r.exchange(f, n);
      // An echo that differs leaves the reply empty, so this stops the test before a check runs on
      // a command that was never acknowledged.
      ASSERT_EQ(static_cast<int>(x.reply.size()), n);
    }
    c.check(r.sim.state(), before);
  }
}

TEST(SimBands, BandKeysStepThroughTheBandsAndWrap) {
  struct Case {
    // Frequencies are in units of 10 Hz, so 1425000 is 14.25 MHz.
    std::uint32_t f;
    bool general;
    std::uint32_t up, down;
  };
  // In general coverage below 30 MHz a step is 100000 units, kept within limits: 2950000 up would
  // be 3050000 and stops at 2999999, and 50000 down would pass zero and stops at 10000. A
  // frequency on a band's lower edge counts as inside it, so 1400000 goes down to 1010000, not to
  // its own edge.
  const std::vector<Case> cases = {
      {1425000, false, 1806800, 1010000},   // inside 20 m
      {1400000, false, 1806800, 1010000},   // at its lower edge
      {180000, false, 350000, 43000000},    // 160 m: down wraps to 70 cm
      {43500000, false, 180000, 14400000},  // 70 cm: up wraps to 160 m
      {14552500, true, 43000000, 5000000},  // general coverage above 30 MHz: bands
      {2950000, true, 2999999, 2850000},    // general coverage: 1 MHz, capped
      {50000, true, 150000, 10000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.f);
    EXPECT_EQ(band_up(c.f, c.general), c.up);
    EXPECT_EQ(band_down(c.f, c.general), c.down);
  }
}

}  // namespace
}  // namespace rig::sim::test
