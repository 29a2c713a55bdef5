// The simulator's side of the exchange: echo timing, reply order and length,
// framing rules and the faults it shows on demand.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "sim/sim_fixture.h"

namespace rig::sim::test {
namespace {

using platform::Duration;

std::vector<std::uint8_t> v(const Frame& f) {
  return {f.begin(), f.end()};
}

// The first n record bytes in the order the radio sends them.
std::vector<std::uint8_t> reversed_record(const RadioState& s, int n) {
  const auto rec = s.record();
  std::vector<std::uint8_t> out(rec.begin(), rec.begin() + n);
  std::reverse(out.begin(), out.end());
  return out;
}

TEST(SimProtocol, EchoStartsAfterTurnaroundAndIsPacedAtByteTime) {
  SimRig r;
  const Frame check{0x00, 0x00, 0x00, 0x00, 0x01};
  for (int i = 0; i < 5; ++i) {
    r.wire.send(check[static_cast<std::size_t>(i)]);
    if (i < 4) r.sched.advance(ms(10));
  }
  const Instant last_byte = r.sched.now();
  EXPECT_TRUE(r.rx.empty());  // nothing is sent from inside receive()
  r.sched.advance(ms(55));
  ASSERT_EQ(r.rx.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(r.rx[i].byte, check[i]);
    EXPECT_EQ(r.rx[i].at, last_byte + RadioSim::kTurnaround +
                              static_cast<std::int64_t>(i) * RadioSim::kByteTime);
  }
}

TEST(SimProtocol, ReplyIsTheRecordByteNFirstWithTheLengthOfEachCommandInBothSets) {
  struct Case {
    Frame frame;
    int manual;  // as the radio's CAT documentation lists it
    int asked;   // as the programs ask for it (--full-replies)
  };
  const std::vector<Case> cases = {
      {{0, 0, 0, 0x00, 0x00}, 86, 86},        {{0, 0, 0, 0x01, 0x00}, 86, 86},
      {{0, 0, 0, 0x00, 0x01}, 86, 86},        {{0, 0, 0, 0x00, 0x02}, 5, 5},
      {{0, 0, 0, 0x00, 0x03}, 5, 5},          {{0, 0, 0x34, 0x12, 0x04}, 5, 5},
      {{0, 0, 0, 0x00, 0x06}, 5, 5},          {{0, 0, 0, 0x00, 0x07}, 5, 5},
      {{0x75, 0x30, 0x50, 0x14, 0x08}, 5, 5}, {{0, 0, 0, 0x02, 0x09}, 5, 5},
      {{0, 0, 0, 0x07, 0x0A}, 8, 8},          {{0, 0, 0, 0x14, 0x0A}, 8, 8},
      {{0, 0, 0, 0x21, 0x0A}, 26, 26},        {{0, 0, 0, 0x30, 0x0A}, 26, 26},
      {{0, 0, 0, 0x40, 0x0A}, 26, 26},        {{0, 0, 0, 0x50, 0x0A}, 26, 26},
      {{0, 0, 0, 0x60, 0x0A}, 68, 86},        {{0, 0, 0, 0x70, 0x0A}, 5, 5},
      {{0, 0, 0, 0x80, 0x0A}, 5, 26},         {{0, 0x01, 0x85, 0x08, 0x0C}, 26, 26},
      {{0, 0, 0, 0x99, 0x0A}, 5, 5},  // unknown
  };
  for (const ReplyLengths set : {ReplyLengths::Manual, ReplyLengths::AsAsked}) {
    for (const auto& c : cases) {
      const int n = set == ReplyLengths::Manual ? c.manual : c.asked;
      SCOPED_TRACE(command_name(c.frame) + " " + std::to_string(c.frame[3]) + ", " +
                   std::to_string(n));
      SimRig r;
      r.sim.set_reply_lengths(set);
      EXPECT_EQ(reply_length(c.frame, set), n);
      const auto x = r.exchange(c.frame, n);
      EXPECT_EQ(x.echo, v(c.frame));
      EXPECT_EQ(x.reply, reversed_record(r.sim.state(), n));
      // The last byte is in before the program reads: 10 ms + N x 3 ms after the ack.
      const Instant ack_done = r.sim.applied().back().at;
      EXPECT_LE(r.rx.back().at, ack_done + ms(10 + 3 * n));
      EXPECT_EQ(r.sched.run_until_idle(), 0u);  // nothing more to come
    }
  }
}

TEST(SimProtocol, RecordHoldsEachBlockAtItsPlace) {
  const auto rec = default_state().record();
  EXPECT_EQ(rec[0], 0x00);  // CAT off, VFO A, ham bands
  EXPECT_EQ(std::vector<int>(rec.begin() + 1, rec.begin() + 8),
            (std::vector<int>{0x01, 0x42, 0x50, 0x00, 0x00, mode::USB, 0}));
  EXPECT_EQ(std::vector<int>(rec.begin() + 14, rec.begin() + 20),
            (std::vector<int>{0x01, 0x42, 0x50, 0x00, 0x00, mode::USB}));
  EXPECT_EQ(std::vector<int>(rec.begin() + 20, rec.begin() + 26),
            (std::vector<int>{0x00, 0x70, 0x50, 0x00, 0x00, mode::LSB}));
  EXPECT_EQ(std::vector<int>(rec.begin() + 80, rec.begin() + 86),
            (std::vector<int>{0x14, 0x65, 0x20, 0x00, 0x00, mode::FM}));  // channel 9
}

TEST(SimProtocol, ACommandNotFollowedByTheAckIsDroppedForTheNewOne) {
  SimRig r;
  r.send(Frame{0, 0, 0, 0x00, 0x06});  // band up, never acknowledged
  r.sched.advance(ms(45));
  const auto x = r.exchange(Frame{0, 0, 0, 0x00, 0x02}, 5);  // up 10 Hz
  EXPECT_EQ(x.reply.size(), 5u);
  EXPECT_EQ(r.sim.state().vfo_a.freq, 1425001u);
  ASSERT_EQ(r.sim.applied().size(), 1u);
  EXPECT_EQ(r.sim.counters().not_acknowledged, 1);
}

TEST(SimProtocol, IncompleteFrameIsDroppedAfterTheTimeout) {
  SimRig r;
  r.send_bytes({0x00, 0x00, 0x00});
  r.sched.advance(RadioSim::kFrameTimeout);
  EXPECT_EQ(r.sim.counters().partial_frames, 1);
  const auto x = r.exchange(Frame{0, 0, 0, 0x00, 0x02}, 5);
  EXPECT_EQ(x.reply.size(), 5u);
  EXPECT_EQ(r.sim.state().vfo_a.freq, 1425001u);
}

TEST(SimProtocol, IncompleteAckDropsTheWaitingCommandToo) {
  SimRig r;
  r.send(Frame{0, 0, 0, 0x00, 0x02});
  r.sched.advance(ms(45));
  r.send_bytes({0x00, 0x00});
  r.sched.advance(RadioSim::kFrameTimeout);
  const std::size_t before = r.rx.size();
  r.send(kAck);  // nothing waits for it any more
  r.sched.advance(ms(100));
  EXPECT_EQ(r.rx.size(), before);
  EXPECT_EQ(r.sim.state().vfo_a.freq, 1425000u);
  EXPECT_EQ(r.sim.counters().stray_acks, 1);
}

TEST(SimProtocol, TimeoutOfACompletedFrameDoesNotCutTheNextOne) {
  SimRig r;
  r.send(Frame{0, 0, 0, 0x00, 0x02});  // first byte at 0
  r.sched.advance(ms(240));            // now 290 ms
  r.send_bytes({0x00, 0x00});          // a stale timer would fire at 300 ms
  r.sched.advance(ms(30));
  const std::size_t before = r.rx.size();
  r.send_bytes({0x00, 0x00, 0x01});
  r.sched.advance(ms(45));
  EXPECT_EQ(r.bytes_since(before), (std::vector<std::uint8_t>{0, 0, 0, 0, 1}));
}

TEST(SimProtocol, OnChangeRunsAfterEachAppliedCommandOnly) {
  SimRig r;
  int changes = 0;
  r.sim.set_on_change([&] { ++changes; });
  r.send(Frame{0, 0, 0, 0x00, 0x02});  // not acknowledged
  r.sched.advance(ms(45));
  r.exchange(Frame{0, 0, 0, 0x00, 0x02}, 5);
  r.exchange(Frame{0, 0, 0, 0x00, 0x01}, 86);
  EXPECT_EQ(changes, 2);
}

// radiosim and the built-in radio run for as long as their user likes: the
// log of applied commands keeps the latest ones only.
TEST(SimProtocol, TheLogOfAppliedCommandsStaysBoundedAndKeepsTheLatest) {
  SimRig r;
  const Frame up{0x00, 0x00, 0x00, 0x00, 0x02};
  const Frame down{0x00, 0x00, 0x00, 0x00, 0x03};
  for (std::size_t i = 0; i < RadioSim::kAppliedKept; ++i) r.exchange(up, 5);
  r.exchange(down, 5);
  EXPECT_LE(r.sim.applied().size(), RadioSim::kAppliedKept);
  EXPECT_GT(r.sim.applied().size(), RadioSim::kAppliedKept / 4);
  EXPECT_EQ(r.sim.applied().back().frame, down);
  EXPECT_EQ(r.sim.counters().applied, static_cast<long>(RadioSim::kAppliedKept) + 1);
}

TEST(SimFaults, NoAnswerSendsAndChangesNothing) {
  SimRig r;
  r.sim.faults().no_answer = true;
  const auto x = r.exchange(Frame{0, 0, 0, 0x00, 0x02}, 5);
  EXPECT_TRUE(x.echo.empty());
  r.send(kAck);
  r.sched.run_until_idle();
  EXPECT_TRUE(r.rx.empty());
  EXPECT_EQ(r.sim.state().vfo_a.freq, 1425000u);
}

TEST(SimFaults, WrongEchoEveryNthCommandDropsItAndTheNextOneWorks) {
  SimRig r;
  r.sim.faults().wrong_echo_every = 2;
  const Frame up{0, 0, 0, 0x00, 0x02};
  EXPECT_EQ(r.exchange(up, 5).reply.size(), 5u);
  const auto bad = r.exchange(up, 5);
  EXPECT_EQ(bad.echo, (std::vector<std::uint8_t>{0, 0, 0, 0, 0x03}));
  EXPECT_TRUE(bad.reply.empty());
  // A program that acknowledges anyway gets no status and changes nothing.
  const std::size_t before = r.rx.size();
  r.send(kAck);
  r.sched.advance(ms(50));
  EXPECT_EQ(r.rx.size(), before);
  EXPECT_EQ(r.sim.state().vfo_a.freq, 1425001u);
  EXPECT_EQ(r.exchange(up, 5).reply.size(), 5u);
  EXPECT_EQ(r.sim.state().vfo_a.freq, 1425002u);
}

TEST(SimFaults, AShortReplyIsAShorterStartOfTheRecordAndNoReplyIsNone) {
  SimRig r;
  r.sim.faults().short_reply = 2;
  const auto x = r.exchange(Frame{0, 0, 0, 0x00, 0x01}, 86);
  EXPECT_EQ(x.reply, reversed_record(r.sim.state(), 84));  // record bytes 84 down to 1

  SimRig n;
  n.sim.faults().no_reply = true;
  const auto y = n.exchange(Frame{0, 0, 0, 0x00, 0x02}, 5);
  EXPECT_EQ(y.echo, v(Frame{0, 0, 0, 0x00, 0x02}));
  EXPECT_TRUE(y.reply.empty());
  EXPECT_EQ(n.sim.state().vfo_a.freq, 1425001u);  // the command was carried out
  EXPECT_EQ(n.sched.run_until_idle(), 0u);
}

TEST(SimFaults, ExtraAndGarbageBytesFollowTheReply) {
  SimRig r;
  r.sim.faults().extra_bytes = 3;
  auto x = r.exchange(Frame{0, 0, 0, 0x00, 0x02}, 5);
  ASSERT_EQ(x.reply.size(), 8u);
  EXPECT_EQ(std::vector<std::uint8_t>(x.reply.begin(), x.reply.begin() + 5),
            reversed_record(r.sim.state(), 5));
  EXPECT_EQ(std::vector<std::uint8_t>(x.reply.begin() + 5, x.reply.end()),
            std::vector<std::uint8_t>(3, RadioSim::kExtraByte));

  SimRig g;
  g.sim.faults().garbage = true;
  x = g.exchange(Frame{0, 0, 0, 0x00, 0x02}, 5);
  EXPECT_EQ(x.reply.size(), 5u + RadioSim::kGarbageBytes);
}

// The faults on one named command: a doubled echo (the copy first), a
// corrupted one that drops the command, each for the first N times; a
// first word standing for every command it begins.
TEST(SimFaults, EchoFaultsStrikeTheNamedCommandTheFirstNTimesOrEveryTime) {
  const Frame caton{0, 0, 0, 0, 0x00}, up{0, 0, 0, 0, 0x02}, ch3{0, 0, 0, 3, 0x0A};
  SimRig r;
  r.sim.faults().doubled_echo = EchoFault{"CATON", 1};
  std::size_t from = r.rx.size();
  r.send(caton);
  r.sched.advance(ms(100));
  EXPECT_EQ(r.bytes_since(from), std::vector<std::uint8_t>(10, 0x00));
  from = r.rx.size();
  r.send(up);  // another command: no fault
  r.sched.advance(ms(100));
  EXPECT_EQ(r.bytes_since(from), v(up));
  from = r.rx.size();
  r.send(caton);  // the first time only
  r.sched.advance(ms(100));
  EXPECT_EQ(r.bytes_since(from), v(caton));

  SimRig c;
  c.sim.faults().corrupt_echo = EchoFault{"MEMCH"};
  for (int i = 0; i < 2; ++i) {
    const auto x = c.exchange(ch3, 8);
    EXPECT_EQ(x.echo, (std::vector<std::uint8_t>{0, 0, 0, 3, 0x0B}));
    EXPECT_TRUE(x.reply.empty());
  }
  EXPECT_EQ(c.exchange(up, 5).reply.size(), 5u);
  EXPECT_EQ(c.sim.counters().wrong_echoes, 2);
  EXPECT_EQ(c.sim.state().channel, 0);
}

TEST(SimFaults, ASlowRadioSpacesEveryByteItSends) {
  SimRig r;
  r.sim.faults().byte_time = ms(12);
  const auto x = r.exchange(Frame{0, 0, 0, 0x00, 0x01}, 86);
  ASSERT_GE(r.rx.size(), 2u);
  EXPECT_EQ(r.rx[1].at - r.rx[0].at, ms(12));
  // 86 bytes at 12 ms do not fit the 258 ms the program allows.
  EXPECT_LT(x.reply.size(), 86u);
  r.sched.run_until_idle();
  EXPECT_EQ(r.rx.size(), 5u + 86u);
}

TEST(SimFaults, ANonBcdMemoryReadsSoUntilVfoToMemoryWritesIt) {
  SimRig r;
  r.sim.faults().non_bcd_memory = 4;
  auto rec = r.exchange(Frame{0, 0, 0, 0x00, 0x01}, 86).reply;
  std::reverse(rec.begin(), rec.end());
  ASSERT_EQ(rec.size(), 86u);
  EXPECT_EQ(std::vector<std::uint8_t>(rec.begin() + 50, rec.begin() + 54),
            (std::vector<std::uint8_t>{0x8C, 0x10, 0x00, 0x00}));  // bytes 51-54
  r.exchange(Frame{0, 0, 0, 4, 0x0A}, 8);                          // memory 4
  r.exchange(Frame{0, 0, 0, 0x60, 0x0A}, 86);                      // VFO to memory
  rec = r.exchange(Frame{0, 0, 0, 0x00, 0x01}, 86).reply;
  std::reverse(rec.begin(), rec.end());
  EXPECT_EQ(std::vector<std::uint8_t>(rec.begin() + 50, rec.begin() + 54),
            (std::vector<std::uint8_t>{0x01, 0x42, 0x50, 0x00}));  // VFO A's 14.25 MHz
}

// A slipped reply: the stray byte first, then the record from its last byte
// down to byte 2; the status byte, sent last, never comes. Only the first N
// replies to the named command.
TEST(SimFaults, ASlippedReplyIsAsLongAsAskedButOnePlaceOut) {
  const Frame caton{0, 0, 0, 0, 0x00};
  SimRig r;
  const auto whole = r.exchange(caton, 86).reply;
  ASSERT_EQ(whole.size(), 86u);
  r.sim.faults().slipped_reply = EchoFault{"CATON", 1};
  const auto x = r.exchange(caton, 86);
  EXPECT_EQ(x.echo, v(caton));
  ASSERT_EQ(x.reply.size(), 86u);
  EXPECT_EQ(x.reply.front(), RadioSim::kStrayByte);
  EXPECT_EQ(std::vector<std::uint8_t>(x.reply.begin() + 1, x.reply.end()),
            std::vector<std::uint8_t>(whole.begin(), whole.end() - 1));
  EXPECT_EQ(r.exchange(caton, 86).reply, whole);  // the first time only
  // The other way: the first byte sent lost, a stray byte after the last.
  r.sim.faults().lost_lead_byte = EchoFault{"CATON", 1};
  const auto late = r.exchange(caton, 86);
  ASSERT_EQ(late.reply.size(), 86u);
  EXPECT_EQ(std::vector<std::uint8_t>(late.reply.begin(), late.reply.end() - 1),
            std::vector<std::uint8_t>(whole.begin() + 1, whole.end()));
  EXPECT_EQ(late.reply.back(), RadioSim::kLateStrayByte);
  EXPECT_EQ(r.exchange(caton, 86).reply, whole);
}

TEST(SimJson, ShowsStateByNameAndTheCounts) {
  SimRig r;
  r.exchange(Frame{0, 0, 0, 0x00, 0x00}, 86);
  r.exchange(Frame{0, 0x01, 0x85, 0x08, 0x0C}, 26);
  const auto j = nlohmann::json::parse(r.sim.to_json());
  EXPECT_EQ(j["vfo_a"]["mhz"], "14.25000");
  EXPECT_EQ(j["vfo_a"]["freq_10hz"], 1425000);
  EXPECT_EQ(j["vfo_a"]["mode"], "USB");
  EXPECT_EQ(j["vfo_a"]["tone_hz"], "88.5");
  EXPECT_EQ(j["vfo_b"]["mhz"], "7.05000");
  EXPECT_EQ(j["flags"]["CATS"], true);
  EXPECT_EQ(j["in_use"], "VFO A");
  EXPECT_EQ(j["memories"].size(), 10u);
  EXPECT_EQ(j["memories"][9]["mhz"], "146.52000");
  EXPECT_EQ(j["counts"]["seen"]["CATON"], 1);
  EXPECT_EQ(j["counts"]["applied"], 2);
}

}  // namespace
}  // namespace rig::sim::test
