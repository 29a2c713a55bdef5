#include "platform/virtual_scheduler.h"

#include <gtest/gtest.h>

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
