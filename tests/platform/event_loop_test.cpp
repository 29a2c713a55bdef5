// The real event loop: ordering, delivery and stopping. No check here depends
// on how long anything takes, only on what happens before a wait returns.
#include "platform/event_loop.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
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
  // Woken by a descriptor already readable: the order cannot depend on how
  // late the process runs, as a timer's would.
  Pipe p;
  p.put("x");
  bool woke = false;
  loop.watch_fd(p.r, [&] {
    p.take();
    seen.push_back("ready");
    woke = true;
  });
  ASSERT_TRUE(loop.wait_until([&] { return woke; }));
  EXPECT_EQ(seen, (std::vector<std::string>{"hook", "hook", "ready"}));  // asleep, awake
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

namespace {

// Runs fn in a child process; its exit code, or -1 when it did not exit.
// A stopped child is told to continue (stopped_with says by which signal it
// stopped, 0 if it never did).
int in_child(const std::function<int()>& fn, int* stopped_with = nullptr) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    // A group of its own, whose parent is outside it: never orphaned, so a
    // stop signal stops it.
    ::setpgid(0, 0);
    ::_exit(fn());
  }
  int status = 0;
  if (stopped_with) *stopped_with = 0;
  for (;;) {
    if (::waitpid(pid, &status, WUNTRACED) != pid) return -1;
    if (!WIFSTOPPED(status)) break;
    if (stopped_with) *stopped_with = WSTOPSIG(status);
    ::kill(pid, SIGCONT);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Ctrl+Z stops the program only outside a StopDeferral (no exchange is cut
// in two), by SIGTSTP's own stop, with the hooks around it in order.
TEST(EventLoop, ASuspendWaitsForTheDeferralToEndThenStopsBetweenItsHooks) {
  int stopped_with = 0;
  const int code = in_child(
      [] {
        EventLoop loop;
        loop.stop_on_signals();
        std::string log;
        loop.add_suspend_hooks([&] { log += "b1 "; }, [&] { log += "a1 "; });
        loop.add_suspend_hooks([&] { log += "b2 "; }, [&] { log += "a2 "; });
        {
          StopDeferral exchange(loop);
          ::raise(SIGTSTP);
          loop.pause(ms(5));
          if (!log.empty()) return 1;  // stopped within the exchange
        }
        loop.pause(ms(1));
        return log == "b1 b2 a2 a1 " ? 0 : 2;
      },
      &stopped_with);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(stopped_with, SIGTSTP);
}

// A job continued (fg, bg) before the program got to stop for its Ctrl+Z,
// as when the shell stops and continues the job's other processes while an
// exchange is on the line: the suspend is dropped, for stopping now would
// leave the program stopped with nobody to continue it. Whether the continue
// is caught or waits blocked for a reader of its own, as the terminal's.
TEST(EventLoop, AContinueBeforeTheSuspendWasCarriedOutDropsIt) {
  for (const bool blocked : {false, true}) {
    int stopped_with = -1;
    const int code = in_child(
        [blocked] {
          EventLoop loop;
          loop.stop_on_signals();
          if (blocked) {
            sigset_t cont;
            sigemptyset(&cont);
            sigaddset(&cont, SIGCONT);
            ::sigprocmask(SIG_BLOCK, &cont, nullptr);
          }
          int before = 0;
          loop.add_suspend_hooks([&] { ++before; }, [] {});
          {
            StopDeferral exchange(loop);
            ::raise(SIGTSTP);
            ::raise(SIGCONT);
            loop.pause(ms(2));
          }
          loop.pause(ms(2));
          return before == 0 ? 0 : 1;
        },
        &stopped_with);
    EXPECT_EQ(code, 0) << (blocked ? "blocked" : "caught");
    EXPECT_EQ(stopped_with, 0) << (blocked ? "blocked" : "caught");
  }
}

// The shell's fg while the `before` hooks run (after one was stopped on
// SIGTTOU, the job's other processes stopped already), and a stop that the
// terminal's wait has carried out: either way the loop raises no SIGTSTP,
// which would throw the continue away and stop the program for good, and the
// `after` hooks still run.
TEST(EventLoop, AContinueWhileTheHooksRunOrAStopWaitedOutElsewhereRaisesNoSigtstp) {
  for (const bool waited : {false, true}) {
    int stopped_with = -1;
    const int code = in_child(
        [waited] {
          EventLoop loop;
          loop.stop_on_signals();
          sigset_t cont;
          sigemptyset(&cont);
          sigaddset(&cont, SIGCONT);
          ::sigprocmask(SIG_BLOCK, &cont, nullptr);  // read from a descriptor, as the terminal does
          std::string log;
          loop.add_suspend_hooks(
              [&] {
                log += "b ";
                if (!waited) ::raise(SIGCONT);
              },
              [&] { log += "a "; });
          int waits = 0;
          loop.set_stop_wait([&] { return ++waits, waited; });
          ::raise(SIGTSTP);
          loop.pause(ms(2));
          return log == "b a " && waits == (waited ? 1 : 0) ? 0 : 1;
        },
        &stopped_with);
    EXPECT_EQ(code, 0) << (waited ? "waited out" : "continued");
    EXPECT_EQ(stopped_with, 0) << (waited ? "waited out" : "continued");
  }
}

// Ctrl+\ is a stop request like Ctrl+C; a file that outgrows the size limit
// is a write error, not the end of the program.
TEST(EventLoop, SigquitRequestsAStopAndAFileSizeLimitIsAWriteError) {
  EXPECT_EQ(in_child([] {
              EventLoop loop;
              loop.stop_on_signals();
              loop.call_after(ms(1), [] { ::raise(SIGQUIT); });
              try {
                loop.wait_until([] { return false; });
              } catch (const StopRequested&) {
                return loop.stop_signal() == SIGQUIT ? 0 : 1;
              }
              return 2;
            }),
            0);
  EXPECT_EQ(in_child([] {
              EventLoop loop;
              loop.stop_on_signals();
              const rlimit one{1, 1};
              ::setrlimit(RLIMIT_FSIZE, &one);
              char name[] = "/tmp/rig-fsize-XXXXXX";
              const int fd = ::mkstemp(name);
              ::unlink(name);
              if (fd < 0) return 3;
              if (::write(fd, "ab", 2) != 1) return 1;
              return ::write(fd, "b", 1) < 0 && errno == EFBIG ? 0 : 2;
            }),
            0);
}
