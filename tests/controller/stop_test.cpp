// A stop request (SIGINT, SIGTERM, SIGHUP in the program) on virtual time:
// the exchange on the line finishes, the shutdown turns CAT off on a line in
// step, no screen waits for a key, and a further request leaves at once.
#include <gtest/gtest.h>

#include "controller/rigdesk_app.h"
#include "platform/exit_codes.h"
#include "rig.h"

namespace rig::controller {
namespace {

using testing::Rig;

const std::string kCatOn = "00 00 00 00 00";
const std::string kCatOff = "00 00 00 01 00";
const std::string kAclr = "00 00 00 80 0A";
const std::string kCheck = "00 00 00 00 01";
const std::string kUp = "00 00 00 00 02";

// The menu key comes at 3 s, when the first menu cycle waits for it; the menu
// then sends CAT on (403 ms) and the key's own command.
constexpr int kKeyAt = 3000;

TEST(RigDeskStop, TheExchangeInHandFinishesThenCatOffAndNoScreenWaitsForAKey) {
  struct Case {
    std::string key;
    int stop_after_ms;  // after the key
    std::vector<std::string> after_key;
  };
  const Case cases[] = {
      // Inside the menu's CAT on, while its reply comes in: the key's command
      // is not started.
      {"1", 200, {kCatOn}},
      {"+", 200, {kCatOn}},
      {"0", 200, {kCatOn}},
      // Inside the key's own command (CHECK's reply is still coming at 600).
      {"1", 600, {kCatOn, kCheck}},
      {"+", 450, {kCatOn, kUp}},
      {"0", 500, {kCatOn, kAclr}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("key " + c.key + ", stop " + std::to_string(c.stop_after_ms) + " ms after it");
    Rig r;
    r.type_at(platform::ms(kKeyAt), c.key);
    r.at(platform::ms(kKeyAt + c.stop_after_ms), [&] { r.sched.request_stop(); });
    EXPECT_EQ(r.run(), exitcode::INTERRUPTED);

    std::vector<std::string> want{kCatOn, kAclr, kCatOff};
    want.insert(want.end(), c.after_key.begin(), c.after_key.end());
    want.push_back(kCatOff);
    EXPECT_EQ(r.commands(), want);
    // Every command acknowledged and carried out, none cut off.
    EXPECT_EQ(r.radio.counters().applied, static_cast<long>(want.size()));
    EXPECT_EQ(r.desk->error_screen().shown(), 0);
    EXPECT_EQ(r.radio.counters().wrong_echoes, 0);
    EXPECT_EQ(r.radio.counters().not_acknowledged, 0);
    EXPECT_EQ(r.radio.counters().partial_frames, 0);
    EXPECT_FALSE(r.radio.state().status & sim::flag::CATS);
    // CAT off, the closing message's tone and 800 ms: bounded, no key needed.
    EXPECT_LT(r.sched.now(), platform::ms(kKeyAt + c.stop_after_ms + 2500));
  }
}

TEST(RigDeskStop, WithNoRadioTheShutdownShowsTheErrorScreenWithoutWaitingForAKey) {
  Rig r;
  r.radio.faults().no_answer = true;
  // Start-up stands at its first error screen, waiting for a key.
  r.at(platform::ms(1000), [&] { r.sched.request_stop(); });
  EXPECT_EQ(r.run(), exitcode::INTERRUPTED);
  // CAT off and its three retries, then one error screen for them, passing
  // by itself.
  EXPECT_EQ(r.commands(), (std::vector<std::string>{kCatOn, kCatOff, kCatOff, kCatOff, kCatOff}));
  EXPECT_EQ(r.desk->error_screen().shown(), 2);
  EXPECT_LT(r.sched.now(), platform::ms(1000 + 4 * 1500 + 1000));
  EXPECT_FALSE(r.keys.key_waiting());
  EXPECT_TRUE(r.desk->cat_off_unconfirmed());
}

// A second request, within the exchange or during CAT off, still lets CAT
// off go out and leaves right after it; a third leaves at once.
TEST(RigDeskStop, AFurtherRequestLetsCatOffFinishAndAThirdLeavesAtOnce) {
  struct Case {
    const char* what;
    std::vector<int> after_key_ms;
    bool cat_off;
    int ends_after_key_ms;
  };
  // The menu's CAT on runs from the key to 3403 ms, the shutdown's CAT off
  // from there to 3806 ms.
  const Case cases[] = {
      {"again during CAT off", {100, 450}, true, 806},
      {"tapped twice, then during CAT off", {100, 150, 450}, false, 450},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    r.type_at(platform::ms(kKeyAt), "+");
    for (int at : c.after_key_ms) r.at(platform::ms(kKeyAt + at), [&] { r.sched.request_stop(); });
    EXPECT_EQ(r.run(), exitcode::INTERRUPTED);
    EXPECT_EQ(r.commands(), (std::vector<std::string>{kCatOn, kAclr, kCatOff, kCatOn, kCatOff}));
    EXPECT_EQ(r.sched.now(), platform::ms(kKeyAt + c.ends_after_key_ms));
    EXPECT_EQ(static_cast<bool>(r.radio.state().status & sim::flag::CATS), !c.cat_off);
    EXPECT_EQ(r.desk->cat_off_unconfirmed(), !c.cat_off);
    EXPECT_TRUE(r.desk->globals().CLOCKFLAG);
  }
}

TEST(RigDeskStop, AStopDuringTheLastCatOffOfAnF10ShutdownLetsItFinishAndExits130) {
  Rig r;
  r.type_at(platform::ms(kKeyAt), testing::kF10);
  // F10: CAT on (403 ms), then DOQUIT's CAT off from 3403 ms.
  r.at(platform::ms(kKeyAt + 500), [&] { r.sched.request_stop(); });
  EXPECT_EQ(r.run(), exitcode::INTERRUPTED);
  EXPECT_EQ(r.commands(), (std::vector<std::string>{kCatOn, kAclr, kCatOff, kCatOn, kCatOff}));
  EXPECT_EQ(r.radio.counters().applied, 5);
  EXPECT_FALSE(r.radio.state().status & sim::flag::CATS);
}

}  // namespace
}  // namespace rig::controller
