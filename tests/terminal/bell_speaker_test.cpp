#include "platform/bell_speaker.h"

#include <gtest/gtest.h>

#include "platform/virtual_scheduler.h"

using rig::platform::BellSpeaker;
using rig::platform::ms;
using rig::platform::VirtualScheduler;

namespace {
// The program's two-tone alarm: five cycles of two 50 ms tones.
void warble(BellSpeaker& s, VirtualScheduler& sched) {
  for (int i = 0; i < 5; ++i) {
    s.sound(1000);
    sched.pause(ms(50));
    s.sound(800);
    sched.pause(ms(50));
  }
  s.nosound();
}
void peep(BellSpeaker& s, VirtualScheduler& sched) {
  s.sound(1500);
  sched.pause(ms(30));
  s.nosound();
}
}  // namespace

TEST(BellSpeaker, RingsOncePerSignalHoweverManyTonesItHas) {
  VirtualScheduler sched;
  int rings = 0;
  BellSpeaker s(sched, [&] { ++rings; });
  warble(s, sched);
  EXPECT_EQ(rings, 1);
  // Tones separated by less than the gap belong to the same signal.
  sched.pause(BellSpeaker::kGap - ms(1));
  peep(s, sched);
  EXPECT_EQ(rings, 1);
  // After a gap of kGap a new signal starts.
  sched.pause(BellSpeaker::kGap);
  peep(s, sched);
  EXPECT_EQ(rings, 2);
  // The error alarm's 1500 ms wait and the next alarm.
  sched.pause(ms(1500));
  warble(s, sched);
  EXPECT_EQ(rings, 3);
}

TEST(BellSpeaker, QuietNeverRings) {
  VirtualScheduler sched;
  int rings = 0;
  BellSpeaker s(
      sched, [&] { ++rings; }, BellSpeaker::Options{true});
  warble(s, sched);
  sched.pause(ms(1000));
  peep(s, sched);
  EXPECT_EQ(rings, 0);
}
