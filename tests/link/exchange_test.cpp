// The CAT exchange against the radio simulator on virtual time: bytes out,
// echo check, acknowledgement, the record in UPDATE, and every way an
// exchange can fail. A scripted radio stands in where only it can misbehave
// the way a case needs.
#include "link/exchange.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "link/commands.h"
#include "link/scripted_radio.h"
#include "platform/memory_wire.h"
#include "platform/trace_line.h"
#include "platform/virtual_scheduler.h"
#include "sim/radio_sim.h"

using namespace rig;
using namespace rig::link;
using rig::platform::ms;

namespace {

struct Reports final : ExchangeReporter {
  struct Seen {
    ExchangeFailure f;
    STRING5 inst, echo;
    bool clock_flag;
    std::int16_t lastsaved;  // before the flush
  };
  std::vector<Seen> seen;
  int flushed_rings = 0;
  const TRXCGLO* g = nullptr;
  void exchange_failed(const TRXCGLO& st, const ExchangeFailure& f) override {
    seen.push_back({f, st.INST, echo_string(st), st.CLOCKFLAG, st.LASTSAVED});
    g = &st;
  }
  // Waits in after_flush() as the error screen's key wait does.
  bool stop_in_report = false;
  platform::Scheduler* sched = nullptr;
  void after_flush() override {
    if (stop_in_report && sched) sched->pause(platform::ms(1));
    if (g && g->LASTSAVED == 0 && g->LASTREAD == 0 && g->BUFFER[1] == 0 && !g->CLOCKFLAG)
      ++flushed_rings;
  }
};

// The program's side of a line: state, scheduler, wire, reporter, open port.
struct Side {
  TRXCGLO g;
  platform::VirtualScheduler sched;
  platform::MemoryWire wire{sched};
  Reports reports;
  CatLink link{{g, wire, sched}, reports};
  OpenPort open{link.port};
  Side() { reports.sched = &sched; }

  std::vector<std::uint8_t> sent() const { return wire.sent(); }
  std::vector<platform::Instant> sent_at() const {
    std::vector<platform::Instant> t;
    for (const auto& b : wire.log())
      if (b.to_radio) t.push_back(b.at);
    return t;
  }
};

struct Rig : Side {
  sim::RadioSim radio{sched, [this](std::uint8_t b) { wire.deliver(b); }};
  Rig() {
    wire.set_peer([this](std::uint8_t b) { radio.receive(b); });
  }
  // The radio's record right now, in record order.
  std::array<std::uint8_t, 86> record() const { return radio.state().record(); }
};

struct ScriptedRig : Side {
  fakes::ScriptedRadio radio{sched, wire};
};

std::vector<std::uint8_t> bytes(const STRING5& f) {
  std::vector<std::uint8_t> v;
  for (std::size_t i = 1; i <= f.length(); ++i) v.push_back(f.byte(i));
  return v;
}

sim::Frame frame_of(const STRING5& f) {
  sim::Frame fr{};
  for (std::size_t i = 0; i < 5; ++i) fr[i] = f.byte(i + 1);
  return fr;
}

std::vector<std::uint8_t> cat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Every command with the reply length the programs must ask for it and the
// length the radio's CAT documentation lists for it, written out here as
// numbers rather than taken from the tables under test.
struct Command {
  CatCommand command;
  int reply;
  int manual;
};

std::vector<Command> every_command() {
  const std::vector<int> fixed_replies{86, 86, 86, 5, 5, 5, 5, 26, 26, 26, 86, 5, 26};
  const std::vector<int> fixed_manual{86, 86, 86, 5, 5, 5, 5, 26, 26, 26, 68, 5, 5};
  std::vector<Command> all;
  for (std::size_t i = 0; i < kFixedCommands.size(); ++i)
    all.push_back({kFixedCommands[i], fixed_replies[i], fixed_manual[i]});
  all.push_back({select_vfo(Vfo::A), 5, 5});
  all.push_back({select_vfo(Vfo::B), 5, 5});
  all.push_back({select_vfo(Vfo::MEMORY), 5, 5});
  all.push_back({select_channel(9), 8, 8});
  all.push_back({set_mode(mode::FSK), 8, 8});
  all.push_back({band_mode(true), 26, 26});
  all.push_back({band_mode(false), 26, 26});
  all.push_back({set_frequency({0x00, 0x10, 0x43, 0x01}), 5, 5});
  all.push_back({prog_step(true, 0x01, 0x50), 5, 5});
  all.push_back({prog_step(false, 0x01, 0x50), 5, 5});
  all.push_back({vtom_for_load(), 86, 68});
  return all;
}

}  // namespace

// Against a radio that answers as the programs ask (--full-replies) and one
// that answers as its documentation says: every exchange succeeds, UPDATE
// holds what came, and the documented shorter answer, in by the pause's
// end, costs nothing beyond the pause.
TEST(CatSend, EveryCommandOfTheTableGoesOutIsAcknowledgedAndFillsUpdateInBothLengthSets) {
  for (const auto set : {sim::ReplyLengths::AsAsked, sim::ReplyLengths::Manual}) {
    for (const auto& [command, reply, manual] : every_command()) {
      const int answered = set == sim::ReplyLengths::Manual ? manual : reply;
      SCOPED_TRACE(whatwasthat_text(command.frame.view()) + "answered with " +
                   std::to_string(answered));
      ASSERT_EQ(command.reply, reply);
      ASSERT_EQ(sim::reply_length(frame_of(command.frame), set), answered)
          << "the test's table and the radio disagree";

      Rig r;
      r.radio.set_reply_lengths(set);
      bool clock_during = true;
      r.sched.call_after(ms(60), [&] { clock_during = r.g.CLOCKFLAG; });
      // Only CAT on waits for a quiet line first: the port was opened just now.
      ASSERT_EQ(command.drain_first, command.frame == rig::CATON);
      const auto t0 = r.sched.now() + (command.drain_first ? kDrainQuiet : platform::Duration{0});

      EXPECT_TRUE(CATSEND(r.link, command));

      EXPECT_EQ(r.sent(), cat(bytes(command.frame), bytes(ACKSTRING)));
      const auto at = r.sent_at();
      ASSERT_EQ(at.size(), 10u);
      for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(at[i] - t0, ms(10 * i));           // the command
        EXPECT_EQ(at[5 + i] - t0, ms(95 + 10 * i));  // the acknowledgement
      }
      EXPECT_EQ(r.sched.now() - t0, ms(95 + 50 + 3 * reply));
      ASSERT_EQ(r.radio.applied().size(), 1u);
      EXPECT_EQ(r.radio.applied()[0].frame, frame_of(command.frame));
      EXPECT_EQ(bytes(r.g.INST), bytes(command.frame));
      EXPECT_EQ(bytes(echo_string(r.g)), bytes(command.frame));
      ASSERT_EQ(r.g.UPDATE.length(), static_cast<std::size_t>(answered));
      const auto rec = r.record();
      for (int k = 1; k <= answered; ++k) ASSERT_EQ(r.g.UPDATE.byte(k), rec[k - 1]) << "byte " << k;
      // The first byte received is the record's last.
      EXPECT_EQ(r.g.LIFO[0], rec[answered - 1]);
      EXPECT_FALSE(clock_during);
      EXPECT_TRUE(r.g.CLOCKFLAG);
      EXPECT_TRUE(r.reports.seen.empty());
      EXPECT_EQ(r.g.UNREAD, 0);
    }
  }
}

TEST(CatSend, AShortReplyRewritesOnlyItsOwnPositionsOfTheRecord) {
  Rig r;
  ASSERT_TRUE(CATSEND(r.link, cmd::CATON));
  const auto full = r.record();
  ASSERT_TRUE(CATSEND(r.link, cmd::UP10HZ));
  const auto now = r.record();
  ASSERT_NE(now[4], full[4]);  // the frequency moved
  EXPECT_EQ(r.g.UPDATE.length(), 5u);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(r.g.UPDATE.byte(k), now[k - 1]);
  // Positions past the reply keep the 86-byte reply's bytes.
  for (int k = 6; k <= 86; ++k) EXPECT_EQ(r.g.UPDATE.byte(k), full[k - 1]) << k;
}

TEST(CatSend, AWrongEchoIsReportedSendsNoAcknowledgementAndFlushesTheRing) {
  Rig r;
  ASSERT_TRUE(CATSEND(r.link, cmd::CATON));
  const STRING86 before = r.g.UPDATE;
  r.radio.faults().wrong_echo_every = 2;  // the next command

  EXPECT_FALSE(CATSEND(r.link, cmd::CHECK));

  ASSERT_EQ(r.reports.seen.size(), 1u);
  const auto& s = r.reports.seen[0];
  EXPECT_EQ(s.f.kind, ExchangeFailure::Kind::WrongEcho);
  EXPECT_EQ(describe(s.f), "Bad echo from radio");
  EXPECT_EQ(whatwasthat_text(s.inst.view()), "00 00 00 00 01 ");
  EXPECT_EQ(whatwasthat_text(s.echo.view()), "00 00 00 00 02 ");
  EXPECT_FALSE(s.clock_flag);
  EXPECT_NE(s.lastsaved, 0);  // the reporter sees the ring before the flush
  EXPECT_EQ(r.reports.flushed_rings, 1);
  EXPECT_EQ(r.sent().size(), 15u);  // no acknowledgement for CHECK
  EXPECT_EQ(r.radio.applied().size(), 1u);
  EXPECT_EQ(r.g.UPDATE.view(), before.view());
  EXPECT_TRUE(r.g.CLOCKFLAG);
}

// Each exchange tells the line its command, the status bytes it asked for
// and those that came (the in-memory wire keeps them for the tests): a whole
// reply, a short one, none after the acknowledgement, and no acknowledgement.
TEST(CatSend, EachExchangeReportsItsCommandAndItsReplyLengthToTheLine) {
  Rig r;
  r.radio.set_reply_lengths(sim::ReplyLengths::Manual);
  ASSERT_TRUE(CATSEND(r.link, cmd::CATON));
  ASSERT_TRUE(CATSEND(r.link, cmd::ACLR));  // 5 of 26, as the manual says
  r.radio.faults().no_reply = true;
  EXPECT_FALSE(CATSEND(r.link, cmd::CHECK));
  r.radio.faults().no_reply = false;
  r.radio.faults().wrong_echo_every = 1;
  EXPECT_FALSE(CATSEND(r.link, cmd::UP10HZ));
  const auto& x = r.wire.exchanges();
  ASSERT_EQ(x.size(), 4u);
  const auto frame = [](const STRING5& f) {
    return std::array<std::uint8_t, 5>{f.byte(1), f.byte(2), f.byte(3), f.byte(4), f.byte(5)};
  };
  EXPECT_EQ(x[0].frame, frame(CATON));
  EXPECT_EQ(x[0].asked, 86);
  EXPECT_EQ(x[0].arrived, 86);
  EXPECT_EQ(x[1].frame, frame(ACLR));
  EXPECT_EQ(x[1].asked, 26);
  EXPECT_EQ(x[1].arrived, 5);
  EXPECT_EQ(x[2].frame, frame(CHECK));
  EXPECT_EQ(x[2].arrived, 0);
  EXPECT_EQ(x[3].frame, frame(UP10HZ));
  EXPECT_EQ(x[3].arrived, -1);
  for (const auto& e : x) EXPECT_FALSE(e.cut);
}

TEST(CatSend, WithNoRadioEvenTheAllZeroCatOnFailsAndUpdateStaysEmpty) {
  Rig r;
  r.radio.faults().no_answer = true;
  for (int i = 0; i < 2; ++i) {  // a CATON right after a flush, too
    EXPECT_FALSE(CATSEND(r.link, cmd::CATON));
  }
  EXPECT_FALSE(CATSEND(r.link, cmd::ACLR));
  ASSERT_EQ(r.reports.seen.size(), 3u);
  for (const auto& s : r.reports.seen) {
    EXPECT_EQ(s.f.kind, ExchangeFailure::Kind::NoAnswer);
    EXPECT_EQ(describe(s.f), "No answer from radio");
  }
  EXPECT_EQ(r.g.UPDATE.length(), 0u);
  EXPECT_EQ(r.sent(), cat(cat(bytes(CATON), bytes(CATON)), bytes(ACLR)));  // never acknowledged
}

// N - 3, N and N + 3 reply bytes are all the radio's answer (the three
// extra stay in the ring and spoil the next echo, as ever); no byte at all
// after a good echo fails, leaves UPDATE alone and flushes the ring. N - 3 is
// no length the radio documents, so it is waited on past an adapter's
// latency timer (32 ms of quiet).
TEST(CatSend, AReplyOfOneByteOrMoreIsTheRadiosAnswerAndNoReplyAtAllFails) {
  struct Case {
    const char* what;
    int fewer, extra;
    bool none;
  };
  const Case cases[] = {
      {"N - 3", 3, 0, false},
      {"N", 0, 0, false},
      {"N + 3", 0, 3, false},
      {"none", 0, 0, true},
  };
  for (const CatCommand& command : {cmd::UP10HZ, cmd::ACLR, cmd::CHECK}) {
    const int n = command.reply;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(command.name) + ", " + c.what);
      Rig r;
      r.radio.set_reply_lengths(sim::ReplyLengths::AsAsked);
      ASSERT_TRUE(CATSEND(r.link, cmd::CATON));
      const STRING86 before = r.g.UPDATE;
      r.radio.faults().short_reply = c.fewer;
      r.radio.faults().extra_bytes = c.extra;
      r.radio.faults().no_reply = c.none;
      const auto t0 = r.sched.now();

      const bool ok = CATSEND(r.link, command);

      const auto rec = r.record();
      EXPECT_EQ(r.radio.applied().size(), 2u);
      if (c.none) {
        EXPECT_FALSE(ok);
        ASSERT_EQ(r.reports.seen.size(), 1u);
        EXPECT_EQ(r.reports.seen[0].f.kind, ExchangeFailure::Kind::NoReply);
        EXPECT_EQ(describe(r.reports.seen[0].f), "No reply from radio after the acknowledgement");
        EXPECT_EQ(r.g.UPDATE.view(), before.view());
        EXPECT_EQ(r.reports.flushed_rings, 1);
        EXPECT_EQ(r.sched.now() - t0, ms(145 + 3 * n + 100));  // the whole grace
      } else {
        EXPECT_TRUE(ok);
        EXPECT_TRUE(r.reports.seen.empty());
        const int k = n - c.fewer;
        ASSERT_EQ(r.g.UPDATE.length(), static_cast<std::size_t>(k));
        for (int i = 1; i <= k; ++i) ASSERT_EQ(r.g.UPDATE.byte(i), rec[i - 1]) << "byte " << i;
        EXPECT_EQ(r.sched.now() - t0, ms(145 + 3 * n + (c.fewer ? 32 : 0)));
        EXPECT_EQ(r.g.UNREAD, c.extra);
      }

      // The line afterwards: in step at once, or after the one spoiled echo.
      r.radio.faults() = {};
      if (c.extra) {
        EXPECT_FALSE(CATSEND(r.link, cmd::CHECK));
      }
      EXPECT_TRUE(CATSEND(r.link, cmd::CHECK));
      EXPECT_EQ(r.g.UPDATE.length(), 86u);
    }
  }
}

// A USB serial adapter hands received bytes over when its latency timer
// (16 ms) runs out: a radio that answers 12 ms after the acknowledgement has
// seven of an eight-byte reply in the first burst, before the pause ends, and
// the eighth 16 ms later. That is one reply of eight bytes, and the line
// stays in step for the next exchange.
TEST(CatSend, AReplyThatComesInTwoBurstsOfAnAdapterIsReadWhole) {
  struct BurstyRadio {
    platform::VirtualScheduler& sched;
    platform::MemoryWire& wire;
    std::vector<std::uint8_t> frame;
    int frames = 0;
    void receive(std::uint8_t b) {
      frame.push_back(b);
      if (frame.size() < 5) return;
      const std::vector<std::uint8_t> f = frame;
      frame.clear();
      if (++frames % 2 == 1) {  // a command: echoed in one burst
        sched.call_after(ms(16), [this, f] {
          for (auto e : f) wire.deliver(e);
        });
        return;
      }
      // The acknowledgement: record bytes 8..2 at 30 ms, byte 1 at 46 ms.
      sched.call_after(ms(30), [this] {
        for (std::uint8_t k = 8; k >= 2; --k) wire.deliver(static_cast<std::uint8_t>(0xA0 + k));
      });
      sched.call_after(ms(46), [this] { wire.deliver(0xA1); });
    }
  };
  Side s;
  BurstyRadio radio{s.sched, s.wire, {}};
  s.wire.set_peer([&](std::uint8_t b) { radio.receive(b); });

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_TRUE(CATSEND(s.link, set_mode(mode::FM)));
    ASSERT_EQ(s.g.UPDATE.length(), 8u);
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(s.g.UPDATE.byte(k), 0xA0 + k) << "byte " << k;
    EXPECT_EQ(s.g.UNREAD, 0);
  }
  EXPECT_TRUE(s.reports.seen.empty());
}

TEST(CatSend, AShortReplyIsMarkedInTheTrace) {
  Rig r;  // the radio answers ACLR with 5 of the 26 bytes asked
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  {
    platform::TraceLine trace(r.wire, r.sched, out);
    CatLink traced{{r.g, trace, r.sched}, r.reports};
    OpenPort open(traced.port);
    EXPECT_TRUE(CATSEND(traced, cmd::ACLR));
    EXPECT_TRUE(CATSEND(traced, cmd::UP10HZ));
  }
  std::rewind(out);
  char line[1024];
  ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
  EXPECT_NE(std::string(line).find("<00 [short reply, 5 of 26 bytes]\n"), std::string::npos)
      << line;
  ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
  EXPECT_EQ(std::string(line).find("short"), std::string::npos) << line;
  std::fclose(out);
}

TEST(CatSend, ExtraReplyBytesAreReadAsTheNextEchoWhichThenFails) {
  Rig r;
  r.radio.faults().extra_bytes = 2;
  EXPECT_TRUE(CATSEND(r.link, cmd::UP10HZ));
  r.radio.faults().extra_bytes = 0;
  EXPECT_FALSE(CATSEND(r.link, cmd::UP10HZ));
  ASSERT_EQ(r.reports.seen.size(), 1u);
  EXPECT_EQ(r.reports.seen[0].f.kind, ExchangeFailure::Kind::WrongEcho);
  EXPECT_EQ(whatwasthat_text(r.reports.seen[0].echo.view()), "FE FE 00 00 00 ");
  // After the flush the line is in step again.
  EXPECT_TRUE(CATSEND(r.link, cmd::UP10HZ));
}

TEST(CatSend, AShortEchoFailsWithItsCount) {
  ScriptedRig r;
  r.radio.echo_bytes = 3;
  EXPECT_FALSE(CATSEND(r.link, cmd::CHECK));
  ASSERT_EQ(r.reports.seen.size(), 1u);
  EXPECT_EQ(describe(r.reports.seen[0].f), "Short echo from radio (3 of 5 bytes)");
  EXPECT_EQ(r.sent().size(), 5u);
}

TEST(CatSend, BytesThatComeLateAreWaitedForAWhileBeforeTheyCountAsMissing) {
  struct Case {
    int delay_ms;
    bool ok;
  };
  // The echo is read 55 ms after the last command byte; five echo bytes take
  // 11.5 ms on the line.
  for (const Case c : {Case{30, true}, Case{80, true}, Case{160, false}}) {
    SCOPED_TRACE(c.delay_ms);
    ScriptedRig r;
    r.radio.delay = ms(c.delay_ms);
    EXPECT_EQ(CATSEND(r.link, cmd::UP10HZ), c.ok);
    if (c.ok) {
      EXPECT_TRUE(r.reports.seen.empty());
      EXPECT_EQ(whatwasthat_text(r.g.UPDATE.view()), "0B 00 00 00 00 ");  // the echoed ack
    } else {
      ASSERT_EQ(r.reports.seen.size(), 1u);
      EXPECT_EQ(r.reports.seen[0].f.kind, ExchangeFailure::Kind::NoAnswer);
      EXPECT_EQ(r.sent().size(), 5u);  // never acknowledged
    }
  }
}

// A radio slower than the pauses allow, at 6 and 12 ms a byte (the pause
// gives 3): every exchange is read whole in both length sets, a documented
// short answer included, and nothing is left to spoil the next echo; the
// next exchange starts within one quiet gap of the last byte.
TEST(CatSend, ARadioSlowerThanThePausesIsReadWholeInBothLengthSets) {
  for (const auto set : {sim::ReplyLengths::AsAsked, sim::ReplyLengths::Manual}) {
    for (int byte_ms : {6, 12}) {
      for (const auto& [command, reply, manual] : every_command()) {
        const int answered = set == sim::ReplyLengths::Manual ? manual : reply;
        SCOPED_TRACE(whatwasthat_text(command.frame.view()) + std::to_string(byte_ms) +
                     " ms a byte, " + std::to_string(answered) + " bytes");
        Rig r;
        r.radio.set_reply_lengths(set);
        r.radio.faults().byte_time = ms(byte_ms);
        const auto t0 = r.sched.now() + (command.drain_first ? kDrainQuiet : platform::Duration{0});
        EXPECT_TRUE(CATSEND(r.link, command));
        EXPECT_TRUE(r.reports.seen.empty());
        EXPECT_EQ(r.g.UPDATE.length(), static_cast<std::size_t>(answered));
        EXPECT_EQ(r.g.UNREAD, 0);
        const auto rec = r.record();
        EXPECT_EQ(r.g.UPDATE.byte(1), rec[0]);
        EXPECT_EQ(r.g.UPDATE.byte(static_cast<std::size_t>(answered)), rec[answered - 1]);
        // Its fixed pauses (and the quiet gap of a short answer, as from a
        // radio on time), or one quiet gap after the last byte.
        const auto fixed =
            t0 + ms(145 + 3 * reply) + (answered < reply ? kQuietGap : platform::Duration{0});
        EXPECT_LE(r.sched.now(), std::max(fixed, r.g.RECEIVED_AT + kAdapterQuietGap));
        EXPECT_TRUE(CATSEND(r.link, cmd::CHECK));
      }
    }
  }
}

TEST(CatSend, OnTimeBytesKeepTheExchangeToItsFixedPauses) {
  ScriptedRig r;
  ASSERT_TRUE(CATSEND(r.link, cmd::UP10HZ));
  // 5 x 10 ms + 15 x 3 ms, then 5 x 10 ms + 5 x 3 ms: 160 ms, no grace used.
  EXPECT_EQ(r.sched.now(), ms(160));
}

TEST(CatSend, TheLoadersExchangeLeavesTheClockFlagAlone) {
  for (bool flag : {false, true}) {
    Rig r;
    r.link.leave_clock_flag = true;
    r.g.CLOCKFLAG = flag;
    std::optional<bool> during;
    r.sched.call_after(ms(60), [&] { during = r.g.CLOCKFLAG; });
    EXPECT_TRUE(CATSEND(r.link, cmd::UP10HZ));
    EXPECT_EQ(during, flag);
    EXPECT_EQ(r.g.CLOCKFLAG, flag);
  }
}

TEST(CatSend, ALostLineThrowsPortLostAndTheClockFlagComesBack) {
  Rig r;
  r.sched.call_after(ms(120), [&] { r.wire.set_lost(true); });  // during the acknowledgement
  EXPECT_THROW(CATSEND(r.link, cmd::CHECK), PortLost);
  EXPECT_TRUE(r.g.CLOCKFLAG);
  EXPECT_TRUE(r.reports.seen.empty());
  r.wire.set_lost(true);
  EXPECT_THROW(CATSEND(r.link, cmd::CHECK), PortLost);
}

TEST(CatSend, AThrownStopPassesThroughAndTheClockFlagComesBack) {
  Rig r;
  r.sched.call_after(ms(20), [] { throw platform::StopRequested(); });
  EXPECT_THROW(CATSEND(r.link, cmd::CHECK), platform::StopRequested);
  EXPECT_TRUE(r.g.CLOCKFLAG);
}

TEST(CatSend, AStopRequestedOnTheLineLetsTheExchangeFinishAndEndsTheNextWait) {
  // At 20 ms the command is going out; at 300 ms the reply is coming in.
  for (int at : {20, 120, 300}) {
    SCOPED_TRACE(at);
    Rig r;
    r.sched.call_after(ms(at), [&] { r.sched.request_stop(); });
    EXPECT_TRUE(CATSEND(r.link, cmd::CHECK));
    EXPECT_EQ(r.g.UPDATE.length(), 86u);
    EXPECT_EQ(r.radio.counters().applied, 1);
    EXPECT_TRUE(r.g.CLOCKFLAG);
    EXPECT_THROW(r.sched.pause(ms(1)), platform::StopRequested);
  }
}

TEST(CatSend, AStopAlreadyPendingSendsNothing) {
  Rig r;
  r.sched.request_stop();
  EXPECT_THROW(CATSEND(r.link, cmd::CHECK), platform::StopRequested);
  EXPECT_TRUE(r.sent().empty());
  EXPECT_TRUE(r.g.CLOCKFLAG);
}

TEST(CatSend, AStopRequestedDuringAFailedExchangeEndsItsReportNotTheLine) {
  // The radio spoils the echo; the stop comes while the command
  // is still going out, so the report is what it ends.
  Rig r;
  r.radio.faults().wrong_echo_every = 1;
  r.sched.call_after(ms(20), [&] { r.sched.request_stop(); });
  r.reports.stop_in_report = true;
  EXPECT_THROW(CATSEND(r.link, cmd::CHECK), platform::StopRequested);
  EXPECT_EQ(r.reports.seen.size(), 1u);
  EXPECT_EQ(r.sent().size(), 5u);
}

// CAT on first waits out what is still on the line, and drops it.
TEST(CatSend, CatOnWaitsUntilTheLineHasBeenQuietAndDropsWhatCame) {
  Rig r;
  ASSERT_TRUE(CATSEND(r.link, cmd::UP10HZ));  // nothing waited for before it
  for (int i = 0; i < 10; ++i)
    r.sched.call_after(ms(5 * i), [&r, i] { r.wire.deliver(static_cast<std::uint8_t>(0x40 + i)); });
  const auto stray_end = r.sched.now() + ms(45);
  EXPECT_TRUE(CATSEND(r.link, cmd::CATON));
  EXPECT_EQ(r.sent_at()[10], stray_end + kDrainQuiet);
  EXPECT_EQ(r.g.UPDATE.length(), 86u);
  EXPECT_TRUE(r.reports.seen.empty());
}

// The final CAT off: a failed try goes again after a quiet line, up to three
// times; the retries end there, reported each.
TEST(FinalCatOff, AFailedTryGoesAgainUpToThreeTimes) {
  for (int bad : {0, 1, 3, 5}) {
    SCOPED_TRACE(bad);
    Rig r;
    ASSERT_TRUE(CATSEND(r.link, cmd::CATON));
    r.radio.faults().corrupt_echo = sim::EchoFault{"CATOFF", bad == 0 ? 0 : bad};
    if (bad == 0) r.radio.faults().corrupt_echo.reset();
    bool first = false;
    const bool confirmed = final_cat_off(r.link, cmd::CATOFF, &first);
    EXPECT_EQ(confirmed, bad <= kCatOffRetries);
    EXPECT_EQ(first, bad == 0);
    EXPECT_EQ(r.reports.seen.size(), static_cast<std::size_t>(std::min(bad, 1 + kCatOffRetries)));
    EXPECT_EQ(r.radio.counters().seen.at("CATOFF"), std::min(bad + 1, 1 + kCatOffRetries));
    EXPECT_EQ(static_cast<bool>(r.radio.state().status & sim::flag::CATS), !confirmed);
  }
}

// Stops while CAT off is on the line: a first one (Ctrl+C during the final
// CAT off) and a second one (during the shutdown's CAT off) let its retries
// go out; only the third leaves at once.
TEST(FinalCatOff, FurtherStopsLetTheRetriesGoOutAndOnlyAThirdEndsThem) {
  struct Case {
    const char* what;
    int before;                // requests already made and taken up by the shutdown
    std::vector<int> stop_ms;  // requests from the first try's start on
    bool leaves;
  };
  // The first try's echo is read at 95 ms; the line is then waited quiet
  // for 100 ms from its last byte before the retry.
  const Case cases[] = {
      {"one stop during the final CAT off", 0, {30}, false},
      {"one stop while the line is waited quiet", 0, {130}, false},
      {"one stop during the retry", 0, {200}, false},
      {"a second stop during the shutdown's CAT off", 1, {30}, false},
      {"a third stop", 1, {30, 70}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    ASSERT_TRUE(CATSEND(r.link, cmd::CATON));
    for (int i = 0; i < c.before; ++i) r.sched.request_stop();
    if (c.before > 0) r.sched.begin_shutdown();
    r.radio.faults().corrupt_echo = sim::EchoFault{"CATOFF", 1};
    for (int at : c.stop_ms) r.sched.call_after(ms(at), [&] { r.sched.request_stop(); });
    if (c.leaves) {
      EXPECT_THROW(final_cat_off(r.link), platform::StopRequested);
      EXPECT_EQ(r.radio.counters().seen.at("CATOFF"), 1);
      EXPECT_TRUE(r.radio.state().status & sim::flag::CATS);
    } else {
      EXPECT_TRUE(final_cat_off(r.link));
      EXPECT_EQ(r.radio.counters().seen.at("CATOFF"), 2);
      EXPECT_FALSE(r.radio.state().status & sim::flag::CATS);
      EXPECT_TRUE(r.sched.stop_requested());
    }
  }
}

TEST(Fifo, ReversesTheCharactersAndKeepsTheLength) {
  EXPECT_EQ(FIFO(STRING86("a")).str(), "a");
  EXPECT_EQ(FIFO(STRING86("abc")).str(), "cba");
  EXPECT_EQ(FIFO(STRING86("")).str(), "");
  const STRING86 full(std::string(85, 'x') + "y");
  EXPECT_EQ(FIFO(full).byte(1), 'y');
  EXPECT_EQ(FIFO(full).length(), 86u);
}

TEST(WhatWasThat, WritesEachByteAsTwoUpperCaseHexDigitsAndABlank) {
  EXPECT_EQ(whatwasthat_text(CHECK.view()), "00 00 00 00 01 ");
  EXPECT_EQ(whatwasthat_text(ACLR.view()), "00 00 00 80 0A ");
  EXPECT_EQ(whatwasthat_text(""), "");
}
