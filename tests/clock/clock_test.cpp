// The clock's texts at the edge times of the day, and its tick: first update
// at once, then every 18 counted ticks, held while an exchange is on.
#include "clock/clock.h"

#include <gtest/gtest.h>

#include "clock/clock_texts.h"
#include "clock/time_of_day.h"
#include "platform/screen.h"
#include "platform/virtual_scheduler.h"
#include "render/colours.h"

namespace rig::clock {
namespace {

TEST(ClockTexts, EdgeTimesOfTheDay) {
  struct Case {
    double seconds;
    int zone;
    const char* tz;
    const char* loc;
    const char* utc;
  } cases[] = {
      {0, 5, " EST ", " 12:00 AM EST ", "  0500:00 UTC "},
      {5 * 60, 5, " EST ", " 12:05 AM EST ", "  0505:00 UTC "},
      {12 * 3600 + 30 * 60, 5, " EST ", " 12:30 PM EST ", "  1730:00 UTC "},
      {13 * 3600 + 5 * 60 + 9, 5, " EST ", "  1:05 PM EST ", "  1805:09 UTC "},
      {11 * 3600 + 59 * 60 + 59, 5, " EST ", " 11:59 AM EST ", "  1659:59 UTC "},
      {23 * 3600 + 59 * 60 + 59, 5, " EST ", " 11:59 PM EST ", "  0459:59 UTC "},
      {20 * 3600, 4, " EDT ", "  8:00 PM EDT ", "  0000:00 UTC "},
      // A zone east of Greenwich: the UTC hour wraps to the day before.
      {30 * 60, -1, " CET ", " 12:30 AM CET ", "  2330:00 UTC "},
  };
  for (const Case& c : cases) {
    const ClockTexts t = clock_texts(ticks_since_midnight(c.seconds), c.zone, c.tz);
    EXPECT_EQ(t.TIMELOC, c.loc) << c.seconds;
    EXPECT_EQ(t.TIMEUTC, c.utc) << c.seconds;
  }
}

TEST(ClockTexts, LowWordWithTopBitSetIsALargeCountNotANegativeOne) {
  const ClockTexts t = clock_texts(0x8000, 5, " EST ");  // 32768 ticks, 1799.8 s
  EXPECT_EQ(t.TIMELOC, " 12:29 AM EST ");
  EXPECT_EQ(t.TIMEUTC, "  0529:59 UTC ");
  // Both words with the top bit set: 0x8000 * 65536 + 0x8000 ticks.
  EXPECT_EQ(clock_texts(0x80008000u, 0, " X ").TIMEUTC.substr(0, 9), "  0449:58");
}

TEST(ClockTexts, EveryWholeSecondOfTheDayReadsBackAsItself) {
  for (int s = 0; s < 86400; ++s) {
    const ClockTexts t = clock_texts(ticks_since_midnight(s), 0, " EST ");
    const int h = s / 3600, m = s / 60 % 60, sec = s % 60;
    char utc[40];
    std::snprintf(utc, sizeof utc, "  %02d%02d:%02d UTC ", h, m, sec);
    ASSERT_EQ(t.TIMEUTC, utc) << s;
  }
}

TEST(ClockTexts, LongZoneLabelIsCutAtTwentyCharacters) {
  EXPECT_EQ(clock_texts(0, 5, " Eastern Standard Time ").TIMELOC, " 12:00 AM Eastern St");
}

class ClockTick : public ::testing::Test {
 protected:
  static constexpr double kStart = 13 * 3600 + 5 * 60 + 9;  // 13:05:09 local

  void SetUp() override { clock.INITCLOCK(sched); }
  void ticks(int n) { sched.advance(kTickPeriod * n); }
  // Overwrites both lines, so that the next update shows.
  void smudge() {
    cells.SCREENWRITE(std::string(14, '*'), 65, 2, 7);
    cells.SCREENWRITE(std::string(14, '*'), 65, 3, 7);
  }
  bool updated() const { return screen.text(3, 65, 14) != std::string(14, '*'); }

  TRXCGLO g;
  platform::Screen screen;
  platform::VirtualScheduler sched;
  render::ScreenCellWriter cells{screen};
  SchedulerTimeOfDay tod{sched, kStart};
  Clock clock{g, cells, tod};
};

TEST_F(ClockTick, FirstTickShowsTheTimeAtOnceInClaFromColumn65) {
  smudge();
  ticks(1);
  EXPECT_EQ(screen.text(2, 65, 14), "  1:05 PM EST ");
  EXPECT_EQ(screen.text(3, 65, 14), "  1805:09 UTC ");
  EXPECT_EQ(screen.attrs(2, 65, 14), std::string(14, static_cast<char>(render::CLA)));
  EXPECT_EQ(screen.attrs(3, 65, 14), std::string(14, static_cast<char>(render::CLA)));
  EXPECT_EQ(screen.text(2, 79, 2), "  ");
  EXPECT_EQ(g.TICCOUNT, 0);
}

TEST_F(ClockTick, NextUpdateComesEighteenTicksLater) {
  ticks(1);
  smudge();
  ticks(17);
  EXPECT_FALSE(updated());
  EXPECT_EQ(g.TICCOUNT, 17);
  ticks(1);
  EXPECT_TRUE(updated());
  EXPECT_EQ(screen.text(3, 65, 14), "  1805:10 UTC ");  // 19 ticks: 1.04 s on
}

TEST_F(ClockTick, TicksDuringAnExchangeAreNeitherCountedNorShown) {
  ticks(1);
  ticks(5);
  smudge();
  g.CLOCKFLAG = false;
  ticks(30);
  EXPECT_FALSE(updated());
  EXPECT_EQ(g.TICCOUNT, 5);
  g.CLOCKFLAG = true;
  ticks(12);
  EXPECT_FALSE(updated());
  ticks(1);
  EXPECT_TRUE(updated());
}

TEST_F(ClockTick, RemovedClockWritesNothingMoreAndLeavesTheScheduler) {
  ticks(1);
  clock.RESTOREOLDTIMER();
  smudge();
  ticks(100);
  EXPECT_FALSE(updated());
  EXPECT_TRUE(sched.idle());
}

TEST(ClockLifetime, DestroyingAnInstalledClockRemovesItsTick) {
  TRXCGLO g;
  platform::Screen screen;
  platform::VirtualScheduler sched;
  render::ScreenCellWriter cells{screen};
  SchedulerTimeOfDay tod{sched, 0};
  {
    Clock clock{g, cells, tod};
    clock.INITCLOCK(sched);
    clock.INITCLOCK(sched);  // a second install adds no second tick
    EXPECT_FALSE(sched.idle());
  }
  EXPECT_TRUE(sched.idle());
}

TEST(TimeOfDay, SchedulerTimeStartsAtTheOffsetAndWrapsAtMidnight) {
  platform::VirtualScheduler sched;
  SchedulerTimeOfDay tod{sched, 86399.5};
  EXPECT_DOUBLE_EQ(tod.seconds_since_midnight(), 86399.5);
  sched.advance(platform::ms(1000));
  EXPECT_NEAR(tod.seconds_since_midnight(), 0.5, 1e-9);
  SystemTimeOfDay real;
  const double s = real.seconds_since_midnight();
  EXPECT_GE(s, 0.0);
  EXPECT_LT(s, 86400.0);
}

}  // namespace
}  // namespace rig::clock
