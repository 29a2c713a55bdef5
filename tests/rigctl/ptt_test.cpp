// The transmitter keyed through an interface line, on virtual time: the line
// follows key and unkey, drops after the transmit time limit, when the
// keying client goes and when the object goes, and a port that cannot be
// keyed reports the error and counts as unkeyed.
#include "rigctl/ptt.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/virtual_scheduler.h"
#include "rigctl/errors.h"

namespace rig::rigctl {
namespace {

using platform::ModemLine;
using platform::ms;

struct Keying {
  platform::VirtualScheduler sched;
  platform::RecordingModemLines lines{sched};
  bool present = true;
  std::vector<bool> shown;
  Transmitter tx{sched,
                 PttSetup{[this]() -> platform::ModemLines* { return present ? &lines : nullptr; },
                          ModemLine::Rts, ms(180000)},
                 [this](bool k) { shown.push_back(k); }};
  bool rts() const { return lines.raised(ModemLine::Rts); }
};

TEST(RigctlPtt, TheLineFollowsKeyAndUnkeyAndTheTimeLimitDropsIt) {
  Keying k;
  EXPECT_EQ(k.tx.key(1), err::OK);
  EXPECT_TRUE(k.rts());
  EXPECT_FALSE(k.lines.raised(ModemLine::Dtr));
  EXPECT_EQ(k.tx.keyer(), 1u);
  k.sched.advance(ms(60000));
  EXPECT_EQ(k.tx.unkey(), err::OK);
  EXPECT_FALSE(k.rts());

  // Keyed again: the limit counts from the last key.
  k.tx.key(2);
  k.sched.advance(ms(100000));
  k.tx.key(2);
  k.sched.advance(ms(179999));
  EXPECT_TRUE(k.rts());
  k.sched.advance(ms(1));
  EXPECT_FALSE(k.rts());
  EXPECT_FALSE(k.tx.keyed());
  EXPECT_EQ(k.tx.timed_out(), 1);
  EXPECT_EQ(k.shown, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(k.lines.changes().back().at, ms(60000 + 100000 + 180000));
}

TEST(RigctlPtt, TheLineDropsWhenTheKeyingClientGoesAndWhenReleased) {
  Keying k;
  k.tx.key(1);
  k.tx.gone(2);  // not the one that keyed
  EXPECT_TRUE(k.rts());
  k.tx.gone(1);
  EXPECT_FALSE(k.rts());
  k.tx.key(3);
  k.tx.release();
  EXPECT_FALSE(k.rts());
  EXPECT_FALSE(k.tx.keyed());
  platform::RecordingModemLines dtr{k.sched};
  auto t = std::make_unique<Transmitter>(
      k.sched, PttSetup{[&]() -> platform::ModemLines* { return &dtr; }, ModemLine::Dtr, ms(1000)},
      nullptr);
  t->key(1);
  EXPECT_TRUE(dtr.raised(ModemLine::Dtr));
  t.reset();
  EXPECT_FALSE(dtr.raised(ModemLine::Dtr));
}

TEST(RigctlPtt, APortThatCannotBeKeyedReportsTheErrorAndStaysUnkeyed) {
  Keying k;
  k.present = false;  // the port is gone
  EXPECT_EQ(k.tx.key(1), err::IO);
  EXPECT_FALSE(k.tx.keyed());
  k.present = true;
  k.lines.fail = true;  // the line cannot be set
  EXPECT_EQ(k.tx.key(1), err::IO);
  EXPECT_FALSE(k.tx.keyed());
  EXPECT_TRUE(k.shown.empty());
  k.lines.fail = false;
  k.tx.key(1);
  k.lines.fail = true;
  EXPECT_EQ(k.tx.unkey(), err::IO);
  EXPECT_FALSE(k.tx.keyed());  // nothing keeps it counted as transmitting
}

}  // namespace
}  // namespace rig::rigctl
