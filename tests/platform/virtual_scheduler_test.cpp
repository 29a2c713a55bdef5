#include "platform/virtual_scheduler.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace rig::platform;
using std::chrono::microseconds;

TEST(VirtualScheduler, PauseRunsDueTasksInTimeOrderAndStandsAtTheEnd) {
  VirtualScheduler s;
  std::vector<std::pair<int, std::int64_t>> ran;
  s.call_at(ms(30), [&] { ran.push_back({3, s.now().count()}); });
  s.call_at(ms(10), [&] { ran.push_back({1, s.now().count()}); });
  s.call_at(ms(10), [&] { ran.push_back({2, s.now().count()}); });  // same time: posting order
  s.call_at(ms(50), [&] { ran.push_back({4, s.now().count()}); });
  s.pause(ms(40));
  ASSERT_EQ(ran.size(), 3u);
  EXPECT_EQ(ran[0], (std::pair<int, std::int64_t>{1, 10000}));
  EXPECT_EQ(ran[1], (std::pair<int, std::int64_t>{2, 10000}));
  EXPECT_EQ(ran[2], (std::pair<int, std::int64_t>{3, 30000}));
  EXPECT_EQ(s.now(), ms(40));
}

TEST(VirtualScheduler, PeriodicTaskRepeatsUntilCancelled) {
  VirtualScheduler s;
  int n = 0;
  Scheduler::TimerId id = 0;
  id = s.call_every(ms(55), [&] {
    if (++n == 3) s.cancel(id);
  });
  s.pause(ms(1000));
  EXPECT_EQ(n, 3);
}

TEST(VirtualScheduler, WaitUntilStopsAtConditionOrLimitOrWhenNothingCanHappen) {
  VirtualScheduler s;
  bool flag = false;
  s.call_at(ms(7), [&] { flag = true; });
  EXPECT_TRUE(s.wait_until([&] { return flag; }));
  EXPECT_EQ(s.now(), ms(7));

  s.call_every(ms(10), [] {});
  EXPECT_FALSE(s.wait_until([] { return false; }, ms(100)));
  EXPECT_EQ(s.now(), ms(107));

  VirtualScheduler empty;
  EXPECT_FALSE(empty.wait_until([] { return false; }));
}

TEST(VirtualScheduler, TaskPostedForThePastRunsAtOnce) {
  VirtualScheduler s;
  s.pause(ms(100));
  bool ran = false;
  s.call_at(ms(5), [&] { ran = true; });
  s.pause(microseconds(0));
  EXPECT_TRUE(ran);
  EXPECT_EQ(s.now(), ms(100));
}

// The stop rules, as one table: requests made at times during a 100 ms wait
// that may stand inside a StopDeferral, with or without the shutdown begun
// before; where the wait ends and whether it throws.
TEST(StopRequests, EndWaitsExceptAFirstOneInsideADeferralAndNeverDuringTheShutdown) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, bool>> requests;  // ms into the wait, hang-up
    bool deferral;
    bool shutting_down;  // one request made and heard before the wait
    bool throws;
    int ends_at_ms;
  };
  const Case cases[] = {
      {"no request", {}, true, false, false, 100},
      {"a request ends a plain wait at once", {{30, false}}, false, false, true, 30},
      {"a first request waits for the deferral", {{30, false}}, true, false, false, 100},
      {"a second request ends a deferral at once",
       {{30, false}, {60, false}},
       true,
       false,
       true,
       60},
      {"a hang-up heard twice counts once", {{30, true}, {60, true}}, true, false, false, 100},
      // timeout(1) signals the program and then its process group.
      {"a request told twice at once counts once",
       {{30, false}, {30, false}, {45, false}},
       true,
       false,
       false,
       100},
      {"one 20 ms after the last counted counts",
       {{30, false}, {45, false}, {50, false}},
       true,
       false,
       true,
       50},
      {"a signal after a hang-up counts", {{30, true}, {60, false}}, true, false, true, 60},
      {"the shutdown waits again", {}, false, true, false, 100},
      {"a request ends the shutdown's deferral at once", {{30, false}}, true, true, true, 30},
      {"a hang-up during the shutdown counts for nothing", {{30, true}}, true, true, false, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualScheduler s;
    if (c.shutting_down) {
      s.request_stop();
      s.begin_shutdown();
    }
    for (auto [at, hang_up] : c.requests)
      s.call_at(ms(at), [&s, hang_up = hang_up] { s.request_stop(hang_up); });
    bool threw = false;
    try {
      std::optional<StopDeferral> whole;
      if (c.deferral) whole.emplace(s);
      s.pause(ms(100));
    } catch (const StopRequested&) {
      threw = true;
    }
    EXPECT_EQ(threw, c.throws);
    EXPECT_EQ(s.now(), ms(c.ends_at_ms));
  }
}

TEST(StopRequests, ADeferredStopEndsTheNextWaitAndNothingNewStartsWhileOneIsPending) {
  VirtualScheduler s;
  s.call_at(ms(10), [&] { s.request_stop(); });
  {
    StopDeferral whole(s);
    EXPECT_NO_THROW(s.pause(ms(50)));
  }
  EXPECT_THROW(s.pause(ms(1)), StopRequested);
  EXPECT_THROW(s.check_stop(), StopRequested);
  EXPECT_THROW(StopDeferral{s}, StopRequested);
  s.begin_shutdown();
  EXPECT_TRUE(s.shutting_down());
  EXPECT_NO_THROW(StopDeferral{s});
  EXPECT_NO_THROW(s.pause(ms(1)));
}

// Moving the clock on is a sleep: the hooks look on either side, before the
// next stop is chosen, and never when no time passes.
TEST(VirtualScheduler, SleepHooksRunOnEitherSideOfEachMoveOfTheClock) {
  VirtualScheduler s;
  std::vector<std::string> seen;
  auto at = [&](const char* what) {
    seen.push_back(what + std::to_string(s.now().count() / 1000));
  };
  std::optional<Scheduler::TimerId> late;
  const auto hook = s.add_sleep_hook([&] {
    at("hook@");
    // At its first look the hook sets a task for 5 ms, which the move must
    // stop at, and cancels one for 20 ms.
    if (seen.size() == 1) {
      s.call_at(ms(5), [&] { at("set@"); });
      if (late) s.cancel(*late);
    }
  });
  s.call_at(ms(10), [&] { at("task@"); });
  late = s.call_at(ms(20), [&] { at("cancelled@"); });
  s.pause(ms(0));
  EXPECT_TRUE(seen.empty());
  s.pause(ms(30));
  EXPECT_EQ(seen, (std::vector<std::string>{"hook@0", "hook@5", "set@5", "hook@5", "hook@10",
                                            "task@10", "hook@10", "hook@30"}));
  s.remove_sleep_hook(hook);
  seen.clear();
  s.pause(ms(10));
  EXPECT_TRUE(seen.empty());
}
