// The real event loop: ordering, delivery and stopping. No check here depends
// on how long anything takes, only on what happens before a wait returns.
#include "platform/event_loop.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

using namespace rig::platform;

namespace {

struct Pipe {
  int r = -1, w = -1;
  Pipe() {
    int p[2];
    EXPECT_EQ(::pipe2(p, O_NONBLOCK | O_CLOEXEC), 0);
    r = p[0];
    w = p[1];
  }
  ~Pipe() {
    ::close(r);
    ::close(w);
  }
  void put(const std::string& s) const {
    ASSERT_EQ(::write(w, s.data(), s.size()), (ssize_t)s.size());
  }
  std::string take() const {
    char buf[256];
    ssize_t n = ::read(r, buf, sizeof buf);
    return n > 0 ? std::string(buf, n) : std::string();
  }
};

}  // namespace

TEST(EventLoop, PauseNeverEndsBeforeItsDurationAndRunsTimersInTimeThenPostingOrder) {
  EventLoop loop;
  std::vector<int> ran;
  const Instant t0 = loop.now();
  loop.call_at(t0 + ms(3), [&] { ran.push_back(3); });
  loop.call_at(t0 + ms(1), [&] { ran.push_back(1); });
  loop.call_at(t0 + ms(1), [&] { ran.push_back(2); });
  loop.call_at(t0 + ms(3600), [&] { ran.push_back(99); });
  loop.pause(ms(4));
  EXPECT_GE(loop.now() - t0, ms(4));
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(EventLoop, PeriodicTimerRepeatsUntilCancelledAndCancelledTimerNeverRuns) {
  EventLoop loop;
  int n = 0, never = 0;
  Scheduler::TimerId id = 0;
  id = loop.call_every(ms(1), [&] {
    if (++n == 3) loop.cancel(id);
  });
  auto gone = loop.call_after(ms(2), [&] { ++never; });
  loop.cancel(gone);
  EXPECT_TRUE(loop.wait_until([&] { return n == 3; }, ms(10000)));
  loop.pause(ms(5));
  EXPECT_EQ(n, 3);
  EXPECT_EQ(never, 0);
}

TEST(EventLoop, BytesOnAWatchedPipeAreDeliveredDuringAPauseUpToItsEnd) {
  EventLoop loop;
  Pipe p;
  std::string got;
  loop.watch_fd(p.r, [&] { got += p.take(); });
  p.put("ab");
  // Written by a timer inside the pause: still read before the pause returns.
  loop.call_after(ms(1), [&] { p.put("c"); });
  loop.pause(ms(2));
  EXPECT_EQ(got, "abc");
}

TEST(EventLoop, AWatchRemovedInsideItsCallbackIsNotCalledAgain) {
  EventLoop loop;
  Pipe p, q;
  int calls = 0;
  std::string on_q;
  EventLoop::WatchId id = 0;
  id = loop.watch_fd(p.r, [&] {
    ++calls;
    p.take();
    loop.unwatch(id);
    // A watch added from a callback works from the next poll on.
    loop.watch_fd(q.r, [&] { on_q += q.take(); });
  });
  p.put("x");
  loop.pause(ms(1));
  p.put("y");
  q.put("z");
  loop.pause(ms(1));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(on_q, "z");
}

TEST(EventLoop, IdleHooksRunBeforeTheLoopSleeps) {
  EventLoop loop;
  int hooks = 0;
  loop.add_idle_hook([&] { ++hooks; });
  loop.pause(ms(1));
  EXPECT_GE(hooks, 1);
}

TEST(EventLoop, SleepHooksRunBeforeASleepAndAfterItBeforeTheCallbackThatWokeIt) {
  EventLoop loop;
  std::vector<std::string> seen;
  loop.add_sleep_hook([&] { seen.push_back("hook"); });
  loop.pause(ms(0));
  EXPECT_TRUE(seen.empty());  // no time to pass, no sleep
  loop.call_after(ms(2), [&] { seen.push_back("timer"); });
  loop.pause(ms(4));
  const auto timer = std::find(seen.begin(), seen.end(), "timer");
  ASSERT_NE(timer, seen.end());
  ASSERT_GE(timer - seen.begin(), 2);
  EXPECT_EQ(*(timer - 1), "hook");  // awake
  EXPECT_EQ(*(timer - 2), "hook");  // about to sleep
  EXPECT_EQ(seen.back(), "hook");
}

TEST(EventLoop, StopRequestEndsEveryWaitUntilTheShutdownBegins) {
  EventLoop loop;
  loop.call_after(ms(1), [&] { loop.request_stop(); });
  EXPECT_THROW(loop.wait_until([] { return false; }), StopRequested);
  EXPECT_TRUE(loop.stop_requested());
  EXPECT_THROW(loop.pause(ms(1)), StopRequested);
  loop.begin_shutdown();
  EXPECT_NO_THROW(loop.pause(ms(1)));
}

TEST(EventLoop, StopDeferredDuringAnExchangeWakesNothingEarlyAndThrowsAfterIt) {
  EventLoop loop;
  loop.call_after(ms(1), [&] { loop.request_stop(); });
  const auto start = loop.now();
  {
    StopDeferral whole(loop);
    EXPECT_NO_THROW(loop.pause(ms(20)));
  }
  EXPECT_GE(loop.now() - start, ms(20));
  EXPECT_THROW(loop.pause(ms(1)), StopRequested);
}

TEST(EventLoop, SignalsStopTheLoopAndTheFirstOneIsNamedAfterTheShutdownBegins) {
  EventLoop loop;
  loop.stop_on_signals();
  loop.call_after(ms(1), [] { ::raise(SIGTERM); });
  EXPECT_THROW(loop.wait_until([] { return false; }), StopRequested);
  loop.begin_shutdown();
  EXPECT_EQ(loop.stop_signal(), SIGTERM);
  // A second signal during the shutdown ends its waits too (when it is not
  // the first told again: 20 ms later), and the first stays named.
  loop.call_after(ms(30), [] { ::raise(SIGINT); });
  EXPECT_THROW(loop.wait_until([] { return false; }), StopRequested);
  EXPECT_EQ(loop.stop_signal(), SIGTERM);
}
