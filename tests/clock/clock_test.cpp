// The clock's texts at the edge times of the day, and its tick: first update
// at once, then every 18 counted ticks, held while an exchange is on.
#include "clock/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "clock/clock_texts.h"
#include "clock/time_of_day.h"
#include "clock/zone.h"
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

TEST(ClockTexts, AZoneOfHalfOrQuarterHoursMovesTheUtcMinutesToo) {
  struct Case {
    double seconds;
    int hours, minutes;
    const char* loc;
    const char* utc;
  } cases[] = {
      {0, -5, -30, " 12:00 AM IST ", "  1830:00 UTC "},                      // India, day before
      {20 * 3600 + 45 * 60 + 7, 3, 30, "  8:45 PM NST ", "  0015:07 UTC "},  // Newfoundland
      {12 * 3600 + 10 * 60, -5, -45, " 12:10 PM +545 ", "  0625:00 UTC "},   // Nepal
      {23 * 3600 + 59 * 60, 9, 30, " 11:59 PM X ", "  0929:00 UTC "},
  };
  for (const Case& c : cases) {
    const std::string label = std::string(c.loc).substr(9);
    const ClockTexts t = clock_texts(ticks_since_midnight(c.seconds), c.hours, label, c.minutes);
    EXPECT_EQ(t.TIMELOC, c.loc) << c.seconds;
    EXPECT_EQ(t.TIMEUTC, c.utc) << c.seconds;
  }
}

TEST(Zone, TheSystemsAbbreviationAndOffsetAsTheClockShowsThem) {
  EXPECT_EQ(zone_label("EST"), " EST ");
  EXPECT_EQ(zone_label("CEST"), " CEST ");
  EXPECT_EQ(zone_label("-03"), " -03 ");
  EXPECT_EQ(zone_label("+0545"), " +545 ");
  EXPECT_EQ(zone_label("+1245"), " +124 ");
  EXPECT_EQ(zone_label("\x1b[2J"), " 2J ");  // nothing of it reaches the terminal as a sequence
  EXPECT_EQ(zone_label(""), " LT ");
  struct Case {
    int seconds, hours, minutes;
  } cases[] = {{18000, 5, 0},  {-3600, -1, 0},     {-19800, -5, -30},
               {12600, 3, 30}, {-45900, -12, -45}, {0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(zone_offset(c.seconds).hours, c.hours) << c.seconds;
    EXPECT_EQ(zone_offset(c.seconds).minutes, c.minutes) << c.seconds;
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

// On virtual time the zone is Central Europe's, then summer time begins
// while the clock runs; with keep_label the command line's label stays.
TEST_F(ClockTick, AFollowedZoneIsTakenAtEachUpdateDaylightTimeIncluded) {
  tod.set_zone({"CET", -3600});
  clock.follow_zone(/*keep_label=*/false);
  ticks(1);
  EXPECT_EQ(screen.text(2, 65, 14), "  1:05 PM CET ");
  EXPECT_EQ(screen.text(3, 65, 14), "  1205:09 UTC ");
  tod.set_zone({"CEST", -7200});
  ticks(18);
  EXPECT_EQ(screen.text(2, 65, 15), "  1:05 PM CEST ");
  EXPECT_EQ(screen.text(3, 65, 14), "  1105:10 UTC ");
  EXPECT_EQ(g.TIMEZONE, -2);

  g.TZ = " HOME ";
  clock.follow_zone(/*keep_label=*/true);
  tod.set_zone({"IST", -19800});
  ticks(18);
  EXPECT_EQ(screen.text(2, 65, 15), "  1:05 PM HOME ");
  EXPECT_EQ(screen.text(3, 65, 14), "  0735:11 UTC ");
}

TEST_F(ClockTick, WithoutFollowingTheZoneTheClockKeepsTheFixedOne) {
  tod.set_zone({"CET", -3600});
  ticks(1);
  EXPECT_EQ(screen.text(2, 65, 14), "  1:05 PM EST ");
  EXPECT_EQ(screen.text(3, 65, 14), "  1805:09 UTC ");
}

TEST_F(ClockTick, RemovedClockWritesNothingMoreAndLeavesTheScheduler) {
  ticks(1);
  clock.RESTOREOLDTIMER();
  smudge();
  ticks(100);
  EXPECT_FALSE(updated());
  EXPECT_TRUE(sched.idle());
}

// The ticks are not run one by one: one timer wakes the scheduler for each
// update, and none is kept while the clock is held.
TEST_F(ClockTick, TheClockWakesTheSchedulerOnlyForAnUpdate) {
  int sleeps = 0;  // a sleep hook runs on either side of each
  sched.add_sleep_hook([&] { ++sleeps; });
  // 10 s are 182 ticks: a sleep to each update at ticks 1, 19, ..., 181, and
  // one to the end.
  sched.pause(std::chrono::seconds(10));
  EXPECT_EQ(sleeps, 2 * 12);
  g.CLOCKFLAG = false;
  ticks(1);
  EXPECT_TRUE(sched.idle());
  g.CLOCKFLAG = true;
  ticks(1);
  EXPECT_FALSE(sched.idle());
}

// The times of the updates over a run of exchanges, made both by the program
// (between its waits) and inside a callback, against a count of the ticks
// one by one: tick k at k * kTickPeriod counts unless an exchange holds the
// clock then (from just after its start to its end).
TEST_F(ClockTick, UpdatesFallWhereCountingTheTicksOneByOneWouldPutThem) {
  struct Recorder final : render::CellWriter {
    platform::Scheduler& sched;
    std::vector<platform::Instant> at;
    explicit Recorder(platform::Scheduler& s) : sched(s) {}
    void SCREENWRITE(std::string_view, int, int row, int) override {
      if (row == 3) at.push_back(sched.now());
    }
  };
  platform::VirtualScheduler vs;
  Recorder rec{vs};
  TRXCGLO state;
  SchedulerTimeOfDay time{vs, kStart};
  Clock c{state, rec, time};
  c.INITCLOCK(vs);

  std::mt19937 random(18);
  auto us = [&](std::int64_t most) {
    return platform::Duration{std::uniform_int_distribution<std::int64_t>(0, most)(random)};
  };
  std::vector<std::pair<platform::Instant, platform::Instant>> holds;
  for (int i = 0; i < 300; ++i) {
    platform::Duration gap = us(3'000'000);
    // Now and then an exchange that starts or ends right on a tick.
    if (i % 7 == 0) gap = kTickPeriod * (gap / kTickPeriod) - vs.now() % kTickPeriod;
    const platform::Duration hold = i % 11 == 0 ? kTickPeriod * (us(40)).count() : us(1'500'000);
    const platform::Instant start = vs.now() + gap;
    holds.emplace_back(start, start + hold);
    if (i % 3 == 0) {
      vs.call_at(start, [&, hold] {
        state.CLOCKFLAG = false;
        vs.pause(hold);
        state.CLOCKFLAG = true;
      });
      vs.pause(gap + hold);
    } else {
      vs.pause(gap);
      state.CLOCKFLAG = false;
      vs.pause(hold);
      state.CLOCKFLAG = true;
    }
  }
  vs.pause(std::chrono::seconds(2));

  std::vector<platform::Instant> want;
  int count = 18;
  for (platform::Instant t = kTickPeriod; t <= vs.now(); t += kTickPeriod) {
    const bool held = std::any_of(holds.begin(), holds.end(),
                                  [t](const auto& h) { return h.first < t && t <= h.second; });
    if (held || ++count <= 17) continue;
    want.push_back(t);
    count = 0;
  }
  EXPECT_EQ(rec.at, want);
  EXPECT_EQ(state.TICCOUNT, count);
  EXPECT_GT(want.size(), 400u);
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

TEST(TimeOfDay, TheSystemsZoneIsItsOwnOffsetAndAbbreviation) {
  // The process's zone set from TZ, as the system would have it.
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  for (const auto& [tz, abbreviations, offsets] :
       std::vector<std::tuple<const char*, std::vector<std::string>, std::vector<int>>>{
           {"UTC0", {"UTC"}, {0}},
           {"EST5EDT,M3.2.0,M11.1.0", {"EST", "EDT"}, {18000, 14400}},
           {"IST-5:30", {"IST"}, {-19800}},
       }) {
    ::setenv("TZ", tz, 1);
    SystemTimeOfDay real;
    const auto z = real.zone();
    ASSERT_TRUE(z.has_value()) << tz;
    const auto a = std::find(abbreviations.begin(), abbreviations.end(), z->abbreviation);
    ASSERT_NE(a, abbreviations.end()) << tz << ": " << z->abbreviation;
    EXPECT_EQ(z->seconds_to_utc, offsets[static_cast<std::size_t>(a - abbreviations.begin())])
        << tz;
  }
  if (old)
    ::setenv("TZ", saved.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

}  // namespace
}  // namespace rig::clock
