// The rig-control server inside the whole program on virtual time, against
// the simulator: requests carried out by the main menu one at a time inside
// their own CAT bracket, gets answered from a fresh record, requests that
// wait while the operator is in a screen, refusals that send nothing, many
// clients and the operator's own keys, and clients that go away.
#include "rigctl/server.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "../controller/rig.h"
#include "platform/exit_codes.h"

namespace rig::rigctl {
namespace {

using controller::ListenAddress;
using controller::Options;

using controller::testing::kF10;
using controller::testing::Rig;
using platform::ConnectionId;
using platform::ms;

const std::string kCatOn = "00 00 00 00 00";
const std::string kCatOff = "00 00 00 01 00";
const std::string kAclr = "00 00 00 80 0A";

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

struct NetRig : Rig {
  Net net;
  std::set<ConnectionId> open;
  NetRig() {
    Options o;
    o.listen = ListenAddress{};
    make(o);
    net.server = desk->rigctl_server();
    net.sched = &sched;
    net.server->attach(net);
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

TEST(RigctlServer, SetsRunInTheirOwnCatBracketWhileTheMenuWaitsAndTheQuickStatusShowsThem) {
  NetRig r;
  // VFO A 14.25 MHz USB, VFO B 7.05 MHz LSB, no split. The gets after the
  // sets are answered from the last bracket's record, with no exchange.
  r.client(ms(3000), 1, "F 7074000\nM LSB 0\nV VFOB\nS 1 VFOA\nf\nm\nv\ns\nt\n");
  std::string freq, active, mode;
  r.at(ms(8000), [&] {
    freq = r.text(2, 3, 14);
    active = r.text(3, 3, 15);
    mode = r.text(4, 3, 13);
  });
  r.type_at(ms(8500), kF10);
  EXPECT_EQ(r.run(), exitcode::OK);

  EXPECT_EQ(r.after_menu(), (Frames{kCatOn, "00 74 70 00 08", kCatOff,  // VFO A, not switched
                                    kCatOn, "00 00 00 10 0A", kCatOff,  // LSB
                                    kCatOn, "00 00 00 01 09", kCatOff,  // VFO B
                                    kCatOn, "00 00 00 30 0A", kCatOff,  // split on: RX B, TX A
                                    kCatOn, kCatOff}));                 // F10, then the shutdown
  EXPECT_EQ(r.net.out[1], "RPRT 0\nRPRT 0\nRPRT 0\nRPRT 0\n7050000\nLSB\n0\nVFOB\n1\nVFOA\n0\n");
  EXPECT_EQ(r.radio.state().vfo_a.freq, 707400u);
  EXPECT_EQ(r.radio.state().vfo_a.mode, 0);  // LSB
  EXPECT_EQ(freq, "Freq:  7.05000");
  EXPECT_EQ(active, std::string("Active: VFO B ") + '\x12');  // the split mark
  EXPECT_EQ(mode, "Mode:     LSB");
  EXPECT_EQ(r.desk->error_screen().shown(), 0);
}

TEST(RigctlServer, AStaleGetTurnsCatOnAndOffAndAFreshOneIsAnsweredAtOnce) {
  NetRig r;
  r.client(ms(5000), 1, "f\n");  // the menu's record is four seconds old
  r.client(ms(6000), 1, "+m\n");
  r.type_at(ms(7000), kF10);
  r.run();
  EXPECT_EQ(r.after_menu(), (Frames{kCatOn, kCatOff, kCatOn, kCatOff}));
  EXPECT_EQ(r.net.out[1], "14250000\nget_mode:\nMode: USB\nPassband: 0\nRPRT 0\n");
  ASSERT_EQ(r.net.sent_at[1].size(), 2u);
  // Two full-record exchanges of 403 ms each, then the answer.
  EXPECT_GE(r.net.sent_at[1][0] - ms(5000), ms(806));
  EXPECT_LT(r.net.sent_at[1][0] - ms(5000), ms(850));
  EXPECT_EQ(r.net.sent_at[1][1], ms(6000));
}

TEST(RigctlServer, WhileTheOperatorIsInAScreenASetWaitsAndIsRefusedAfterThreeSeconds) {
  NetRig r;
  r.type_at(ms(2000), "1");      // the status screen, waiting for a key
  r.client(ms(3000), 1, "f\n");  // its CHECK record is fresh
  r.client(ms(3100), 1, "F 7074000\n");
  r.type_at(ms(7000), ",");  // back to the menu
  r.client(ms(9000), 1, "F 7074000\n");
  r.type_at(ms(11000), kF10);
  r.run();
  EXPECT_EQ(r.net.out[1], "14250000\nRPRT -5\nRPRT 0\n");
  EXPECT_EQ(r.net.sent_at[1][0], ms(3000));
  EXPECT_EQ(r.net.sent_at[1][1], ms(3100) + kRequestWaitLimit);
  // Nothing for the refused set; the later one in a bracket of its own.
  const auto c = r.after_menu();
  EXPECT_EQ(std::count(c.begin(), c.end(), "00 74 70 00 08"), 1);
  EXPECT_EQ(r.radio.counters().seen.at("SETFREQ"), 1);
}

TEST(RigctlServer, RefusalsSendNothingAndShowNoAlarm) {
  NetRig r;
  r.client(ms(3000), 1,
           "F 35000000\nF abc\nF -7000000\nM PKTUSB 0\nV Main\nS 2 VFOB\nxyz\nT 1\n\\set_powerstat "
           "0\nl RFPOWER\n" +
               std::string(2000, 'f') + "\n" + std::string("f\0\n", 3) + "V currVFO\n");
  std::string box;
  r.at(ms(3500), [&] { box = r.text(8, 58, 17); });
  r.type_at(ms(4000), kF10);
  r.run();
  EXPECT_EQ(r.net.out[1],
            "RPRT -1\nRPRT -1\nRPRT -1\nRPRT -1\nRPRT -1\nRPRT -1\nRPRT -1\n"
            "RPRT -4\nRPRT -4\nRPRT -4\nRPRT -1\nRPRT -1\nRPRT 0\n");
  EXPECT_EQ(r.after_menu(), (Frames{kCatOn, kCatOff}));  // F10 and the shutdown only
  EXPECT_EQ(box.find("Frequency error"), std::string::npos) << box;
  for (const auto& t : r.speaker.tones()) EXPECT_NE(t.hz, 1000);  // no alarm warble
}

TEST(RigctlServer, TheStateDumpHasTheSettingsOnlyAfterChkVfo) {
  NetRig r;
  r.client(ms(3000), 1, "\\dump_state\n");
  r.client(ms(3000), 2, "\\chk_vfo\n\\dump_state\n");
  r.type_at(ms(4000), kF10);
  r.run();
  const std::string& plain = r.net.out[1];
  EXPECT_EQ(plain.substr(0, 10), "1\n1009\n0\n1");
  EXPECT_NE(plain.find("\n100000.000000 29999990.000000 0x3f -1 -1 0x3 0x0\n"), std::string::npos);
  EXPECT_NE(plain.find("\n14000000.000000 14499990.000000 0x3f 5000 100000 0x3 0x80000000\n"),
            std::string::npos);
  EXPECT_EQ(plain.substr(plain.size() - 4), "0x0\n");
  EXPECT_EQ(plain.find("done"), std::string::npos);
  const std::string& full = r.net.out[2];
  EXPECT_EQ(full.substr(0, 2), "0\n");  // chk_vfo: no VFO argument in front of commands
  EXPECT_EQ(full.substr(2, plain.size()), plain);
  EXPECT_NE(full.find("\nhas_set_vfo=1\n"), std::string::npos);
  EXPECT_EQ(full.substr(full.size() - 5), "done\n");
}

TEST(RigctlServer, ClientsAreServedOneAtATimeAndTheOperatorsKeyGoesBeforeTheNextClient) {
  NetRig r;
  for (ConnectionId id = 1; id <= 8; ++id)
    r.client(ms(3000), id, "F " + std::to_string(7000000 + 1000 * id) + "\n");
  r.type_at(ms(3500), "+");  // pressed while the first client's set is on the line
  r.type_at(ms(12000), kF10);
  r.run();

  // Every client has one answer: its set, or the timeout for one the radio
  // did not reach in time. The sets went in the order they came.
  std::vector<ConnectionId> done;
  for (ConnectionId id = 1; id <= 8; ++id) {
    const std::string& a = r.net.out[id];
    ASSERT_TRUE(a == "RPRT 0\n" || a == "RPRT -5\n") << id << ": " << a;
    if (a == "RPRT 0\n") done.push_back(id);
  }
  ASSERT_GE(done.size(), 2u);
  Frames want;
  for (std::size_t k = 0; k < done.size(); ++k) {
    const std::uint32_t units = 700000 + 100 * static_cast<std::uint32_t>(done[k]);
    const FreqBytes f = encode_freqset(units);
    want.insert(want.end(), {kCatOn, rig::testing::hex({f.begin(), f.end()}) + " 08", kCatOff});
    // The operator's "+": the menu's CAT on, the step, its next cycle's CAT off.
    if (k == 0) want.insert(want.end(), {kCatOn, "00 00 00 00 02", kCatOff});
  }
  want.insert(want.end(), {kCatOn, kCatOff});
  EXPECT_EQ(r.after_menu(), want);
  EXPECT_EQ(done.front(), 1u);
}

TEST(RigctlServer, AClientThatGoesAwayMidRequestLosesNothingOfWhatItAskedForTheRadio) {
  NetRig r;
  r.client(ms(3000), 1, "F 7074000\nf\nF 7075000\nm\n");
  r.at(ms(3200), [&] { r.net.server->closed(1); });  // during the first CAT on
  std::uint8_t status_after = 0xFF;
  r.at(ms(6000), [&] { status_after = r.radio.state().status; });
  r.type_at(ms(6500), kF10);
  r.run();
  EXPECT_EQ(r.after_menu(), (Frames{kCatOn, "00 74 70 00 08", kCatOff, kCatOn, "00 75 70 00 08",
                                    kCatOff, kCatOn, kCatOff}));
  EXPECT_EQ(r.radio.state().vfo_a.freq, 707500u);
  EXPECT_EQ(status_after & 0x80, 0);  // CAT off again
  EXPECT_EQ(r.net.out.count(1), 0u);  // nobody to answer
  EXPECT_EQ(r.net.server->sessions(), 0u);
}

TEST(RigctlServer, AClientThatEndsItsStreamGetsItsAnswersThenTheConnectionCloses) {
  NetRig r;
  r.client(ms(3000), 1, "F 7074000\n+\\get_freq");  // the last line has no line end
  r.at(ms(3000), [&] { r.net.server->ended(1); });
  r.client(ms(3000), 2, "q\nF 7074000\n");  // lines after q are not read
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
  // Status bytes the radio leaves out of its reply to the bracket's CAT off:
  // the record then ends before the bytes the get reads, and what lies
  // beyond its end is from an earlier reply, before the radio was retuned.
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
