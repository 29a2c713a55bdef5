// The rig-control server inside the whole program on virtual time, against
// the simulator: the sets waiting when a bracket starts carried out in it in
// order, gets answered from a fresh record at the menu and from the newest
// one while the operator is in a screen, sets that wait for the screen,
// refusals that send nothing (a memory channel in use among them), many
// clients and the operator's own keys, the transmitter keyed through a line,
// client slots, and clients that go away.
#include "rigctl/server.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "../controller/rig.h"
#include "platform/exit_codes.h"
#include "platform/modem_lines.h"

namespace rig::rigctl {
namespace {

using controller::ListenAddress;
using controller::Options;
using controller::testing::kF10;
using controller::testing::Rig;
using platform::ConnectionId;
using platform::ModemLine;
using platform::ms;

const std::string kCatOn = "00 00 00 00 00";
const std::string kCatOff = "00 00 00 01 00";

// The listener's side as the server sees it: what it sends, closes and holds.
struct Net final : platform::Connections {
  Server* server = nullptr;
  const platform::Scheduler* sched = nullptr;
  std::map<ConnectionId, std::string> out;
  std::map<ConnectionId, std::vector<platform::Instant>> sent_at;
  std::set<ConnectionId> closed, held;
  void send(ConnectionId id, std::string_view b) override {
    out[id] += b;
    sent_at[id].push_back(sched->now());
  }
  // As the listener does when nothing is left to send: gone at once.
  void close(ConnectionId id) override {
    closed.insert(id);
    server->closed(id);
  }
  void hold(ConnectionId id, bool h) override {
    if (h) held.insert(id);
  }
};

Options listening() {
  Options o;
  o.listen = ListenAddress{};
  return o;
}

// The radio's PTT input wired to the line, as an interface wires it: the
// status byte says it transmits while the line is raised.
struct WiredPtt final : platform::ModemLines {
  sim::RadioSim& radio;
  explicit WiredPtt(sim::RadioSim& r) : radio(r) {}
  bool set_line(ModemLine, bool raised) override {
    std::uint8_t& status = radio.state().status;
    status = static_cast<std::uint8_t>(raised ? status | sim::flag::PTT : status & ~sim::flag::PTT);
    return true;
  }
};

struct NetRig : Rig {
  Net net;
  std::set<ConnectionId> open;
  // A second serial port's lines, for --ptt DEVICE:rts.
  platform::RecordingModemLines ptt{sched};
  // Or the radio's PTT input, for a test that reads the radio's word on it.
  WiredPtt wired{radio};
  explicit NetRig(const Options& o = listening(), bool ptt_port = false, bool wired_ptt = false) {
    if (ptt_port) ptt_lines = &ptt;
    if (wired_ptt) ptt_lines = &wired;
    make(o);
    net.server = desk->rigctl_server();
    net.sched = &sched;
    net.server->attach(net);
  }
  ~NetRig() { desk.reset(); }  // before the PTT lines it keys
  void connect(platform::Duration after, ConnectionId id) {
    at(after, [this, id] {
      if (open.insert(id).second) net.server->opened(id);
    });
  }
  // A client's bytes at a time from now; its connection opens with the first.
  void client(platform::Duration after, ConnectionId id, std::string bytes) {
    at(after, [this, id, bytes] {
      if (open.insert(id).second) net.server->opened(id);
      net.server->received(id, bytes);
    });
  }
  // The commands sent after start-up (CAT on, ACLR) and the menu's CAT off.
  std::vector<std::string> after_menu() const {
    auto c = commands();
    return {c.begin() + std::min<std::size_t>(3, c.size()), c.end()};
  }
};

using Frames = std::vector<std::string>;

TEST(RigctlServer,
     SetsWaitingWhenABracketStartsAreCarriedOutInItInOrderAndTheQuickStatusShowsThem) {
  NetRig r;
  // VFO A 14.25 MHz USB, VFO B 7.05 MHz LSB, no split. The gets after the
  // sets are answered from the bracket's own replies.
  r.client(ms(3000), 1, "F 7074000\nM LSB 0\nV VFOB\nS 1 VFOA\nf\nm\nv\ns\nt\n");
  std::string freq, active, mode;
  r.at(ms(8000), [&] {
    freq = r.text(2, 3, 14);
    active = r.text(3, 3, 15);
    mode = r.text(4, 3, 13);
  });
  r.type_at(ms(8500), kF10);
  EXPECT_EQ(r.run(), exitcode::OK);

  EXPECT_EQ(r.after_menu(), (Frames{kCatOn, "00 74 70 00 08",     // VFO A, not switched
                                    "00 00 00 10 0A",             // LSB
                                    "00 00 00 01 09",             // VFO B
                                    "00 00 00 30 0A",             // split on: RX B, TX A
                                    kCatOff, kCatOn, kCatOff}));  // F10, then the shutdown
  EXPECT_EQ(r.net.out[1], "RPRT 0\nRPRT 0\nRPRT 0\nRPRT 0\n7050000\nLSB\n2400\nVFOB\n1\nVFOA\n0\n");
  EXPECT_EQ(r.radio.state().vfo_a.freq, 707400u);
  EXPECT_EQ(r.radio.state().vfo_a.mode, 0);  // LSB
  EXPECT_EQ(freq, "Freq:  7.05000");
  EXPECT_EQ(active, std::string("Active: VFO B ") + '\x12');  // the split mark
  EXPECT_EQ(mode, "Mode:     LSB");
  EXPECT_EQ(r.desk->error_screen().shown(), 0);
}

TEST(RigctlServer, AQsyBurstCostsOneBracketAndTheRadioEndsOnTheVfoItWasOn) {
  NetRig r;
  r.client(ms(3000), 1, "F 14074000\nM USB 0\nI 14076000\n");
  r.client(ms(3000), 2, "F 7074000 M LSB 0 X LSB 0\n");  // all on one line
  r.type_at(ms(8000), kF10);
  r.run();
  EXPECT_EQ(r.after_menu(),
            (Frames{kCatOn, "00 74 40 01 08", "00 00 00 11 0A",            // client 1: VFO A, USB
                    "00 00 00 01 09", "00 76 40 01 08", "00 00 00 00 09",  // its TX on VFO B
                    "00 74 70 00 08", "00 00 00 10 0A",                    // client 2: VFO A
                    "00 00 00 01 09", "00 00 00 10 0A", "00 00 00 00 09",  // its TX mode
                    kCatOff, kCatOn, kCatOff}));
  EXPECT_EQ(r.net.out[1], "RPRT 0\nRPRT 0\nRPRT 0\n");
  EXPECT_EQ(r.net.out[2], "RPRT 0\nRPRT 0\nRPRT 0\n");
  const auto& s = r.radio.state();
  EXPECT_EQ(s.vfo_a, (sim::Block{707400, 0, sim::mode::LSB}));
  EXPECT_EQ(s.vfo_b, (sim::Block{1407600, 0, sim::mode::LSB}));
  EXPECT_EQ(s.status & sim::flag::VFOB, 0);  // back on VFO A
  // Both answered once the one bracket's CAT off is done: twelve exchanges.
  EXPECT_EQ(r.net.sent_at[1].back(), r.net.sent_at[2].back());
  EXPECT_LT(r.net.sent_at[1].back() - ms(3000), ms(2500));
}

TEST(RigctlServer, AStaleGetAtTheMenuTurnsCatOnAndOffAndAFreshOneIsAnsweredAtOnce) {
  NetRig r;
  r.client(ms(5000), 1, "f\n");  // the menu's record is four seconds old
  r.client(ms(6000), 1, "+m\n");
  r.type_at(ms(7000), kF10);
  r.run();
  EXPECT_EQ(r.after_menu(), (Frames{kCatOn, kCatOff, kCatOn, kCatOff}));
  EXPECT_EQ(r.net.out[1], "14250000\nget_mode:\nMode: USB\nPassband: 2400\nRPRT 0\n");
  ASSERT_EQ(r.net.sent_at[1].size(), 2u);
  // The bracket's CAT on (403 ms) makes the record fresh: answered then.
  EXPECT_GE(r.net.sent_at[1][0] - ms(5000), ms(403));
  EXPECT_LT(r.net.sent_at[1][0] - ms(5000), ms(450));
  EXPECT_EQ(r.net.sent_at[1][1], ms(6000));
}

TEST(RigctlServer, WhileTheOperatorIsInAScreenGetsAreAnsweredAtOnceAndSetsWaitForTheMenu) {
  NetRig r;
  r.type_at(ms(2000), "1");  // the status screen, waiting for a key
  // Its record is three seconds old: the newest, answered at once.
  r.client(ms(5000), 1, "+f +m +v\ni\n");
  r.client(ms(5100), 1, "F 7074000\n");
  r.client(ms(5100), 2, "M LSB 0\n");
  r.type_at(ms(9000), ",");  // back to the menu: both sets in one bracket
  // A set kept out longer than the wait limit is refused, nothing sent.
  r.type_at(ms(12000), "1");
  r.client(ms(13000), 1, "F 7075000\nf\n");
  r.type_at(ms(13000 + 10500), ",");
  r.type_at(ms(26000), kF10);
  r.run();
  EXPECT_EQ(r.net.out[1],
            "get_freq:\nFrequency: 14250000\nRPRT 0\n"
            "get_mode:\nMode: USB\nPassband: 2400\nRPRT 0\n"
            "get_vfo:\nVFO: VFOA\nRPRT 0\n"
            "7050000\nRPRT 0\nRPRT -5\n7074000\n");
  EXPECT_EQ(r.net.out[2], "RPRT 0\n");
  EXPECT_EQ(r.net.sent_at[1][0], ms(5000));
  EXPECT_EQ(r.net.sent_at[1][3], ms(5000));
  EXPECT_GT(r.net.sent_at[1][4], ms(9000));  // the set, after the screen
  EXPECT_EQ(r.net.sent_at[1][5], ms(13000) + kSetWaitLimit);
  EXPECT_EQ(r.net.sent_at[1][6], ms(13000) + kSetWaitLimit);  // the get behind it
  const auto c = r.after_menu();
  EXPECT_EQ(std::count(c.begin(), c.end(), "00 74 70 00 08"), 1);
  EXPECT_EQ(std::count(c.begin(), c.end(), "00 75 70 00 08"), 0);
  EXPECT_EQ(r.radio.state().vfo_a, (sim::Block{707400, 0, sim::mode::LSB}));
}

TEST(RigctlServer, ASetTheRecordShowsDoneIsAnsweredWithoutTheRadioEvenFromAScreen) {
  NetRig r;
  r.type_at(ms(2000), "1");  // the status screen: the record is the newest
  // On VFO A without split, as a Hamlib client opening finds it.
  r.client(ms(5000), 1, "V VFOA\nS 0 VFOA\nV Main\n\\set_split_vfo 0 VFOB\nS 0\n");
  // A real change waits, and one that only its being done would make so
  // waits behind it, from another client too.
  r.client(ms(5500), 1, "V VFOB\n");
  r.client(ms(5600), 2, "V VFOA\nV Main\nv\n");
  r.type_at(ms(9000), ",");
  r.type_at(ms(12000), kF10);
  r.run();
  EXPECT_EQ(r.net.out[1], "RPRT 0\nRPRT 0\nRPRT 0\nRPRT 0\nRPRT 0\nRPRT 0\n");
  ASSERT_EQ(r.net.sent_at[1].size(), 6u);
  EXPECT_EQ(r.net.sent_at[1][4], ms(5000));
  EXPECT_GT(r.net.sent_at[1][5], ms(9000));
  EXPECT_EQ(r.net.out[2], "RPRT 0\nRPRT 0\nVFOA\n");
  // The status screen's own, then one bracket: VFO B, and VFO A once.
  EXPECT_EQ(r.after_menu(), (Frames{kCatOn, "00 00 00 00 01", kCatOff, kCatOn, kCatOff, kCatOn,
                                    "00 00 00 01 09", "00 00 00 00 09", kCatOff, kCatOn, kCatOff}));
  EXPECT_EQ(r.radio.state().status & sim::flag::VFOB, 0);
}

TEST(RigctlServer, AtTheMenuASetAFreshRecordShowsDoneCostsNoBracketAndInABurstNoStep) {
  NetRig r;
  r.client(ms(1300), 1, "V VFOA\nS 0 VFOB\n");  // the menu's record is fresh
  // The VFO set between the others is judged after the frequency is set:
  // no step, and the mode still goes in the same bracket.
  r.client(ms(5000), 2, "F 7074000\nV VFOA\nM LSB 0\n");
  r.type_at(ms(8000), kF10);
  r.run();
  EXPECT_EQ(r.net.out[1], "RPRT 0\nRPRT 0\n");
  EXPECT_EQ(r.net.sent_at[1][1], ms(1300));
  EXPECT_EQ(r.net.out[2], "RPRT 0\nRPRT 0\nRPRT 0\n");
  EXPECT_EQ(r.after_menu(),
            (Frames{kCatOn, "00 74 70 00 08", "00 00 00 10 0A", kCatOff, kCatOn, kCatOff}));
  EXPECT_EQ(r.radio.state().vfo_a, (sim::Block{707400, 0, sim::mode::LSB}));
}

TEST(RigctlServer, ASetStillWaitingWhenTheProgramEndsIsAnsweredAndNotCarriedOut) {
  NetRig r;
  r.type_at(ms(2000), "1");
  r.client(ms(3000), 1, "F 7074000\n");
  r.type_at(ms(4000), kF10);  // its first byte leaves the screen, the second the menu
  EXPECT_EQ(r.run(), exitcode::OK);
  EXPECT_EQ(r.net.out[1], "RPRT -6\n");
  EXPECT_EQ(r.radio.counters().seen.count("SETFREQ"), 0u);
}

TEST(RigctlServer, RefusalsSendNothingAndShowNoAlarm) {
  NetRig r;
  r.client(ms(3000), 1,
           "F 35000000\nF abc\nF -7000000\nM PKTUSB 0\nV VFOC\nS 2 VFOB\n5\nT 1\n\\set_powerstat "
           "0\nl RFPOWER\n" +
               std::string(2000, 'f') + "\n" + std::string("f\0\n", 3) + "V currVFO\nC 885\n");
  std::string box;
  r.at(ms(3500), [&] { box = r.text(8, 58, 17); });
  r.type_at(ms(4000), kF10);
  r.run();
  EXPECT_EQ(r.net.out[1],
            "RPRT -1\nRPRT -1\nRPRT -1\nRPRT -1\nRPRT -1\nRPRT -1\nRPRT -1\n"
            "RPRT -4\nRPRT -4\nRPRT -4\nRPRT -1\nRPRT -1\nRPRT 0\n"
            "RPRT -11\n");                               // no tone encoder in this station
  EXPECT_EQ(r.after_menu(), (Frames{kCatOn, kCatOff}));  // F10 and the shutdown only
  EXPECT_EQ(box.find("Frequency error"), std::string::npos) << box;
  for (const auto& t : r.speaker.tones()) EXPECT_NE(t.hz, 1000);  // no alarm warble
}

TEST(RigctlServer, ANetworkSetNeverWritesAMemoryChannelInUse) {
  // The radio in memory mode, as the record of the menu (fresh: refused at
  // once) or the bracket's CAT on (stale: refused inside it) tells.
  struct Case {
    int at_ms;
    Frames sent;
  } cases[] = {{1300, {kCatOn, kCatOff}}, {4000, {kCatOn, kCatOff, kCatOn, kCatOff}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at_ms);
    NetRig r;
    r.radio.state().status |= sim::flag::MEMR;
    const sim::RadioState before = r.radio.state();
    r.client(ms(c.at_ms), 1,
             "F 7074000\nM LSB 0\nI 7075000\nX LSB 0\nK 7075000 LSB 0\nC 885\nV VFOA\nf\n");
    r.type_at(ms(8000), kF10);
    r.run();
    EXPECT_EQ(r.net.out[1].substr(0, 49),
              "RPRT -9\nRPRT -9\nRPRT -9\nRPRT -9\nRPRT -9\nRPRT -11\n");
    const auto& s = r.radio.state();
    EXPECT_EQ(s.mem, before.mem);
    EXPECT_EQ(s.work, before.work);
    EXPECT_EQ(s.vfo_b, before.vfo_b);
    // Only V VFOA was carried out: a VFO may always be selected.
    auto sent = r.after_menu();
    std::erase(sent, "00 00 00 00 09");
    EXPECT_EQ(sent, (Frames{kCatOn, kCatOff, kCatOn, kCatOff}));
  }
}

TEST(RigctlServer, CompoundLinesAndLoneCarriageReturnsAreAnsweredCommandByCommand) {
  NetRig r;
  r.client(ms(3000), 1, "+f +m +v\rfmv\r\nV Main\rV Sub v m V VFOA m\n");
  r.type_at(ms(6000), kF10);
  r.run();
  EXPECT_EQ(r.net.out[1],
            "get_freq:\nFrequency: 14250000\nRPRT 0\n"
            "get_mode:\nMode: USB\nPassband: 2400\nRPRT 0\n"
            "get_vfo:\nVFO: VFOA\nRPRT 0\n"
            "14250000\nUSB\n2400\nVFOA\n"
            "RPRT 0\nRPRT 0\nVFOB\nLSB\n2400\nRPRT 0\nUSB\n2400\n");
}

TEST(RigctlServer, TheStateDumpIsCompleteOnEveryConnectionAndListsTheTonesWithTheEncoder) {
  for (const bool encoder : {false, true}) {
    SCOPED_TRACE(encoder);
    NetRig r;
    r.desk->globals().station.TONEENC = encoder;
    r.client(ms(3000), 1, "\\dump_state\n");
    r.client(ms(3000), 2, "\\chk_vfo\n+\\dump_state\n");
    r.type_at(ms(4000), kF10);
    r.run();
    const std::string& plain = r.net.out[1];
    EXPECT_EQ(plain.substr(0, 10), "1\n1009\n0\n1");
    EXPECT_NE(plain.find("\n100000.000000 29999990.000000 0x3f -1 -1 0x3 0x0\n"),
              std::string::npos);
    EXPECT_NE(plain.find("\n14000000.000000 14499990.000000 0x3f 5000 100000 0x3 0x80000000\n"),
              std::string::npos);
    EXPECT_NE(plain.find("\n0x1e 2400\n0x1 6000\n0x20 15000\n0 0\n"), std::string::npos);
    EXPECT_NE(plain.find("\nptt_type=0x0\n"), std::string::npos);  // no --ptt
    EXPECT_NE(plain.find("\ntimeout=15000\n"), std::string::npos);
    EXPECT_EQ(plain.find("\nctcss_list= 67.0 71.9 74.7 ") != std::string::npos, encoder);
    EXPECT_EQ(plain.substr(plain.size() - 5), "done\n");
    const std::string& full = r.net.out[2];
    EXPECT_EQ(full.substr(0, 16), "0\ndump_state:\n1\n");
    EXPECT_EQ(full.substr(full.size() - 12), "done\nRPRT 0\n");
  }
}

TEST(RigctlServer, EightClientsSetsAreAllCarriedOutInOneBracketAndTheOperatorsKeyGoesAfter) {
  NetRig r;
  for (ConnectionId id = 1; id <= 8; ++id)
    r.client(ms(3000), id, "F " + std::to_string(7000000 + 1000 * id) + "\n");
  r.type_at(ms(3500), "+");  // pressed while the bracket is on the line
  r.type_at(ms(12000), kF10);
  r.run();
  Frames want{kCatOn};
  for (ConnectionId id = 1; id <= 8; ++id) {
    EXPECT_EQ(r.net.out[id], "RPRT 0\n") << id;
    const FreqBytes f = encode_freqset(700000 + 100 * static_cast<std::uint32_t>(id));
    want.push_back(rig::testing::hex({f.begin(), f.end()}) + " 08");
  }
  // Then the operator's "+": the menu's CAT on, the step, its next cycle's
  // CAT off; and F10.
  want.insert(want.end(), {kCatOff, kCatOn, "00 00 00 00 02", kCatOff, kCatOn, kCatOff});
  EXPECT_EQ(r.after_menu(), want);
}

TEST(RigctlServer, AClientThatGoesAwayMidRequestLosesNothingOfWhatItAskedForTheRadio) {
  NetRig r;
  r.client(ms(3000), 1, "F 7074000\nf\nF 7075000\nm\n");
  r.at(ms(3200), [&] { r.net.server->closed(1); });  // during the CAT on
  std::uint8_t status_after = 0xFF;
  r.at(ms(6000), [&] { status_after = r.radio.state().status; });
  r.type_at(ms(6500), kF10);
  r.run();
  EXPECT_EQ(r.after_menu(),
            (Frames{kCatOn, "00 74 70 00 08", "00 75 70 00 08", kCatOff, kCatOn, kCatOff}));
  EXPECT_EQ(r.radio.state().vfo_a.freq, 707500u);
  EXPECT_EQ(status_after & 0x80, 0);  // CAT off again
  EXPECT_EQ(r.net.out.count(1), 0u);  // nobody to answer
  EXPECT_EQ(r.net.server->sessions(), 0u);
}

TEST(RigctlServer, AClientThatEndsItsStreamGetsItsAnswersThenTheConnectionCloses) {
  NetRig r;
  r.client(ms(3000), 1, "F 7074000\n+\\get_freq");  // the last line has no line end
  r.at(ms(3000), [&] { r.net.server->ended(1); });
  r.client(ms(3000), 2, "q F 7075000\nF 7074000\n");  // nothing after q is read
  r.type_at(ms(5000), kF10);
  r.run();
  EXPECT_EQ(r.net.out[1], "RPRT 0\nget_freq:\nFrequency: 7074000\nRPRT 0\n");
  EXPECT_EQ(r.net.out[2], "RPRT 0\n");
  EXPECT_EQ(r.net.closed, (std::set<ConnectionId>{1, 2}));
  EXPECT_EQ(r.radio.counters().seen.at("SETFREQ"), 1);
}

TEST(RigctlServer, AClientWithManyRequestsWaitingIsHeldAndStillAnsweredInOrder) {
  NetRig r;
  std::string lines, want;
  for (int i = 0; i < 40; ++i) lines += "t\n";
  for (int i = 0; i < 40; ++i) want += "0\n";
  r.client(ms(5000), 1, lines);
  r.type_at(ms(7000), kF10);
  r.run();
  EXPECT_EQ(r.net.held, std::set<ConnectionId>{1});
  EXPECT_EQ(r.net.out[1], want);
  EXPECT_EQ(r.after_menu(), (Frames{kCatOn, kCatOff, kCatOn, kCatOff}));  // one refresh
}

TEST(RigctlServer, AGetWaitingForTheBracketsCatOnIsAnsweredWhenMoreArrivesMeanwhile) {
  NetRig r;
  // The record is stale: f waits for a CAT on; the client's next lines (and
  // another client's) come while its reply is on the way.
  r.client(ms(5000), 1, "f\n");
  r.client(ms(5050), 1, "m\n");
  r.client(ms(5000), 2, "f\r");
  r.client(ms(5100), 2, "\nv\n");
  r.type_at(ms(7000), kF10);
  r.run();
  EXPECT_EQ(r.net.out[1], "14250000\nUSB\n2400\n");
  EXPECT_EQ(r.net.out[2], "14250000\nVFOA\n");
  EXPECT_EQ(r.after_menu(), (Frames{kCatOn, kCatOff, kCatOn, kCatOff}));  // one refresh
}

TEST(RigctlServer, AFloodOfSetsIsCarriedOutInBracketsOfBoundedLengthSoTheOperatorsKeyGetsIn) {
  NetRig r;
  // 128 sets, some 20 s of exchanges, waiting when the first bracket starts.
  for (ConnectionId id = 1; id <= 4; ++id) {
    std::string lines;
    for (int i = 0; i < 32; ++i) lines += "F " + std::to_string(7000000 + 1000 * i) + "\n";
    r.client(ms(3000), id, lines);
  }
  r.type_at(ms(3500), "+");  // the operator's key, during the first bracket
  long step_at_11s = -1, sets_at_11s = -1;
  r.at(ms(11000), [&] {
    const auto& seen = r.radio.counters().seen;
    step_at_11s = seen.count("UP10HZ") ? seen.at("UP10HZ") : 0;
    sets_at_11s = seen.count("SETFREQ") ? seen.at("SETFREQ") : 0;
  });
  r.type_at(ms(40000), kF10);
  r.run();
  EXPECT_EQ(step_at_11s, 1);
  EXPECT_LT(sets_at_11s, 128);
  EXPECT_EQ(r.radio.counters().seen.at("SETFREQ"), 128);
  std::string all_done;
  for (int i = 0; i < 32; ++i) all_done += "RPRT 0\n";
  for (ConnectionId id = 1; id <= 4; ++id) EXPECT_EQ(r.net.out[id], all_done) << id;
}

TEST(RigctlServer, AClientSlotIsNeverHeldByAnIdleConnectionAtAnothersExpense) {
  NetRig r;
  r.type_at(ms(2000), "1");  // in a screen: client 1's set waits, so it is busy
  r.client(ms(2100), 1, "F 7074000\n");
  for (ConnectionId id = 2; id <= kClientSlots; ++id) r.connect(ms(2100 + 10 * id), id);
  r.client(ms(2500), 2, "\n");  // a blank line: client 2 was heard from last
  r.connect(ms(3000), 100);     // one more than the slots: client 3 goes
  r.connect(ms(3100), 101);     // and then client 4
  r.type_at(ms(4000), ",");
  r.type_at(ms(6000), kF10);
  r.run();
  EXPECT_EQ(r.net.closed, (std::set<ConnectionId>{3, 4}));
  EXPECT_EQ(r.net.out[1], "RPRT 0\n");
}

TEST(RigctlServer, AClientWhoseSetIsDoneButNotYetAnsweredIsNotIdle) {
  NetRig r;
  for (ConnectionId id = 2; id <= kClientSlots; ++id) r.connect(ms(2100), id);
  r.client(ms(3000), 1, "F 7074000\n");
  // The others heard from after client 1, which waits for its answer.
  for (ConnectionId id = 2; id <= kClientSlots; ++id) r.client(ms(3100), id, "\n");
  std::string answered_before;
  r.at(ms(3700), [&] { answered_before = r.net.out[1]; });
  r.connect(ms(3700), 100);  // its set is done, its answer waits for the CAT off
  r.type_at(ms(6000), kF10);
  r.run();
  EXPECT_EQ(answered_before, "");
  EXPECT_EQ(r.radio.state().vfo_a.freq, 707400u);
  EXPECT_EQ(r.net.closed, (std::set<ConnectionId>{2}));
  EXPECT_EQ(r.net.out[1], "RPRT 0\n");
}

TEST(RigctlServer, ATransmitterKeyedThroughALineDropsWithItsClientItsLimitAndTheProgram) {
  Options o = listening();
  o.ptt = controller::PttLine{"/dev/ttyPTT", ModemLine::Rts};
  o.tx_limit = 30;
  NetRig r(o, true);
  const platform::RecordingModemLines& ptt = r.ptt;

  std::vector<std::string> marks;
  const auto mark = [&](int at) { r.at(ms(at), [&] { marks.push_back(r.text(4, 9, 2)); }); };
  r.client(ms(3000), 1, "T 1\nt\n");
  r.client(ms(3000), 3, "\\dump_state\n");
  mark(3500);
  r.at(ms(4000), [&] { r.net.server->closed(1); });  // the keying client goes
  mark(4500);
  r.client(ms(5000), 2, "T 1\n");  // left keyed: the limit drops it
  r.type_at(ms(40000), "1");       // in a screen: keying needs no CAT
  r.client(ms(41000), 2, "T 1\n");
  mark(41500);
  r.client(ms(42000), 2, "T 0\nT 1\n");
  r.type_at(ms(43000), ",");
  r.type_at(ms(45000), kF10);  // still keyed: F10 drops it
  r.run();

  using C = platform::RecordingModemLines::Change;
  const auto changes = ptt.changes();
  ASSERT_GE(changes.size(), 8u);
  EXPECT_EQ(changes[0], (C{ms(3000), ModemLine::Rts, true}));
  EXPECT_EQ(changes[1], (C{ms(4000), ModemLine::Rts, false}));
  EXPECT_EQ(changes[2], (C{ms(5000), ModemLine::Rts, true}));
  EXPECT_EQ(changes[3], (C{ms(35000), ModemLine::Rts, false}));
  EXPECT_EQ(changes[4], (C{ms(41000), ModemLine::Rts, true}));
  EXPECT_EQ(changes[5], (C{ms(42000), ModemLine::Rts, false}));
  EXPECT_EQ(changes[6], (C{ms(42000), ModemLine::Rts, true}));
  EXPECT_FALSE(changes[7].raised);
  EXPECT_FALSE(ptt.raised(ModemLine::Rts));
  // Dropped before the shutdown's CAT off went out.
  platform::Instant last_sent{0};
  for (const auto& b : r.wire.log())
    if (b.to_radio) last_sent = b.at;
  EXPECT_GT(changes[7].at, ms(45000));
  EXPECT_LT(changes[7].at, last_sent - ms(40));
  EXPECT_EQ(r.net.out[1], "RPRT 0\n1\n");
  EXPECT_EQ(r.net.out[2], "RPRT 0\nRPRT 0\nRPRT 0\nRPRT 0\n");
  EXPECT_EQ(marks, (std::vector<std::string>{"TX", "  ", "TX"}));
  EXPECT_NE(r.net.out[3].find("\nptt_type=0x1\n"), std::string::npos);
}

TEST(RigctlServer, GetPttAfterAnUnkeyIsNotTakenFromARecordReadWhileTheLineWasKeyed) {
  Options o = listening();
  o.ptt = controller::PttLine{"/dev/ttyPTT", ModemLine::Rts};
  NetRig r(o, false, true);
  r.client(ms(3000), 1, "T 1\n");
  // A record read while keyed: the radio says it transmits.
  r.client(ms(5000), 1, "t\n");
  r.client(ms(5600), 1, "T 0\nt\n");
  // The microphone's PTT, read after the line dropped, is the radio's word.
  r.at(ms(7000), [&] { r.radio.state().status |= sim::flag::PTT; });
  r.client(ms(7000), 1, "t\n");
  r.type_at(ms(9000), kF10);
  r.run();
  EXPECT_EQ(r.net.out[1], "RPRT 0\n1\nRPRT 0\n0\n1\n");
}

TEST(RigctlServer, ACatPortWithoutModemLinesAnswersTheIoNumberForSetPtt) {
  Options o = listening();
  o.ptt = controller::PttLine{"", ModemLine::Rts};  // the in-memory wire has no RTS
  NetRig r(o);
  r.client(ms(3000), 1, "T 1\nt\n");
  r.type_at(ms(4000), kF10);
  r.run();
  EXPECT_EQ(r.net.out[1], "RPRT -6\n0\n");
}

TEST(RigctlServer, WithTheToneEncoderATonesIsSetAndReadBack) {
  NetRig r;
  r.desk->globals().station.TONEENC = true;
  r.client(ms(3000), 1, "C 885\nc\n");
  r.type_at(ms(5000), kF10);
  r.run();
  EXPECT_EQ(r.after_menu(), (Frames{kCatOn, "00 00 85 08 0C", kCatOff, kCatOn, kCatOff}));
  EXPECT_EQ(r.net.out[1], "RPRT 0\n885\n");
}

TEST(RigctlServer, WhileTheCatPortIsLostGetsAndSetsGetTheIoNumber) {
  NetRig r;
  r.at(ms(3000), [&] {
    r.opener.present = false;
    r.wire.set_lost(true, "unplugged");
  });
  r.client(ms(5000), 1, "f\nF 7074000\n\\dump_state\n");
  r.type_at(ms(6000), kF10);
  EXPECT_EQ(r.run(), exitcode::PORT_LOST);
  EXPECT_EQ(r.net.out[1].substr(0, 18), "RPRT -6\nRPRT -6\n1\n");
  EXPECT_EQ(r.radio.counters().seen.count("SETFREQ"), 0u);
}

TEST(RigctlServer, ARadioThatDoesNotAnswerGivesTheTimeoutNumberAndNoErrorScreen) {
  NetRig r;
  r.at(ms(2500), [&] { r.radio.faults().no_answer = true; });
  r.client(ms(3000), 1, "F 7074000\nf\n");
  r.at(ms(6000), [&] { r.radio.faults().no_answer = false; });
  r.type_at(ms(6500), kF10);
  r.run();
  EXPECT_EQ(r.net.out[1], "RPRT -5\nRPRT -5\n");
  EXPECT_EQ(r.desk->error_screen().shown(), 0);
  // CAT on went unanswered: nothing more was sent for either request.
  EXPECT_EQ(r.after_menu(), (Frames{kCatOn, kCatOn, kCatOn, kCatOff}));
}

TEST(RigctlServer, AGetWhoseRecordCameBackTooShortGetsTheProtocolNumberNotAValue) {
  // Status bytes the radio leaves out of its replies to the bracket: the
  // record then ends before the bytes the get reads, and what lies beyond
  // its end is from an earlier reply, before the radio was retuned.
  struct Case {
    int missing;
    std::string answer;
  };
  const Case cases[] = {
      {84, "RPRT -8\nRPRT -8\n"},  // the status byte and one more
      {81, "7074000\nRPRT -8\n"},  // the frequency, not the mode
  };
  for (const Case& c : cases) {
    NetRig r;
    r.at(ms(2500), [&] {
      r.radio.faults().short_reply = c.missing;
      r.radio.state().vfo_a = {707400, 0, 0};  // 7.074 MHz LSB, tuned at the radio
    });
    r.client(ms(5000), 1, "f\nm\n");  // the menu's record is four seconds old
    r.type_at(ms(8000), kF10);
    r.run();
    EXPECT_EQ(r.net.out[1], c.answer) << c.missing;
    EXPECT_EQ(r.desk->error_screen().shown(), 0) << c.missing;
  }
}

}  // namespace
}  // namespace rig::rigctl
