// The real scheduler: timers, watched descriptors and pauses on one thread,
// around a single ppoll(). Time is kept in nanoseconds of CLOCK_MONOTONIC so
// that a pause ends as close after its deadline as the kernel allows, and never
// before it.
#include "platform/event_loop.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <map>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/job_control.h"

namespace rig::platform {

namespace {

using Nanos = std::int64_t;

Nanos monotonic_ns() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<Nanos>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

Nanos to_ns(Duration d) {
  return static_cast<Nanos>(d.count()) * 1000;
}

constexpr Nanos kForever = INT64_MAX;

// The loop that signal handlers stop. One loop per process takes the signals;
// the handler needs this pointer, and nothing else uses it.
std::atomic<EventLoop*> g_signal_loop{nullptr};
std::atomic<int> g_last_signal{0};

void on_stop_signal(int sig) {
  int none = 0;
  g_last_signal.compare_exchange_strong(none, sig);
  if (EventLoop* loop = g_signal_loop.load()) loop->request_stop(sig == SIGHUP);
}

// SIGTSTP only asks: the loop stops where no exchange is on the line.
std::atomic<bool> g_suspend_asked{false};
std::atomic<int> g_suspend_wake_fd{-1};

void on_suspend_signal(int) {
  const int saved_errno = errno;
  g_suspend_asked.store(true);
  const char c = 'z';
  if (const int fd = g_suspend_wake_fd.load(); fd >= 0) {
    [[maybe_unused]] auto n = ::write(fd, &c, 1);
  }
  errno = saved_errno;
}

// A continue that comes before the program has stopped for a Ctrl+Z: the
// shell has taken the job back already (fg, bg), and stopping now would
// leave the program stopped with nobody to continue it.
void on_continue_signal(int) {
  g_suspend_asked.store(false);
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Besides the stop signals: the suspend and its continue, and the file-size
// limit ignored.
constexpr int kOtherSignals[] = {SIGTSTP, SIGXFSZ, SIGCONT};

// A SIGCONT that waits, blocked (the terminal reads it from a descriptor),
// since the last one was taken.
bool continue_pending() {
  sigset_t pending;
  sigemptyset(&pending);
  return ::sigpending(&pending) == 0 && sigismember(&pending, SIGCONT) == 1;
}

}  // namespace

struct EventLoop::Impl {
  struct Timer {
    TimerId id;
    Task fn;
    Nanos period;  // 0: one-shot
  };
  struct Watch {
    WatchId id;
    int fd;
    std::function<void(short)> fn;
    short events = POLLIN;
  };
  using Key = std::pair<Nanos, std::uint64_t>;  // due time, posting order

  EventLoop* loop = nullptr;  // the owner, for its sleep hooks
  Nanos origin = monotonic_ns();
  std::map<Key, Timer> timers;
  std::map<TimerId, Key> timer_keys;
  std::uint64_t seq = 0;
  TimerId next_timer = 1;

  std::vector<Watch> watches;
  WatchId next_watch = 1;
  std::vector<std::function<void()>> idle_hooks;

  int wake_r = -1, wake_w = -1;
  bool signals_installed = false;
  struct sigaction old_actions[std::size(kStopSignals)]{};
  bool suspend_installed = false;
  struct sigaction old_other[std::size(kOtherSignals)]{};

  struct SuspendHooks {
    SuspendHookId id;
    std::function<void()> before, after;
  };
  std::vector<SuspendHooks> suspend_hooks;
  std::function<bool()> stop_wait;  // see set_stop_wait()
  SuspendHookId next_suspend_hook = 1;

  Nanos clock() const { return monotonic_ns() - origin; }

  TimerId add_timer(Nanos due, Task fn, Nanos period) {
    TimerId id = next_timer++;
    Key key{due, seq++};
    timers.emplace(key, Timer{id, std::move(fn), period});
    timer_keys.emplace(id, key);
    return id;
  }

  void cancel(TimerId id) {
    auto it = timer_keys.find(id);
    if (it == timer_keys.end()) return;
    timers.erase(it->second);
    timer_keys.erase(it);
  }

  Nanos next_due() const { return timers.empty() ? kForever : timers.begin()->first.first; }

  // Runs every timer due by now, in time order. A periodic timer is put back
  // on its own grid (due + k * period, the first such time after now) before
  // it runs, so it neither drifts nor piles up runs after a long callback.
  void run_due_timers() {
    for (;;) {
      if (timers.empty()) return;
      auto it = timers.begin();
      const Nanos now = clock();
      if (it->first.first > now) return;
      Nanos due = it->first.first;
      Timer t = std::move(it->second);
      timers.erase(it);
      timer_keys.erase(t.id);
      Task fn = t.fn;
      if (t.period > 0) {
        Nanos next = due + t.period;
        if (next <= now) next += ((now - next) / t.period + 1) * t.period;
        Key key{next, seq++};
        timer_keys.emplace(t.id, key);
        timers.emplace(key, std::move(t));
      }
      fn();
    }
  }

  void drain_wake_pipe() {
    char buf[64];
    while (::read(wake_r, buf, sizeof buf) > 0) {
    }
  }

  // One ppoll() over the watched descriptors and the wake pipe, for at most
  // timeout_ns (0: just look), then the callbacks of the ready ones.
  void poll_once(Nanos timeout_ns) {
    std::vector<pollfd> fds;
    std::vector<WatchId> ids;
    fds.reserve(watches.size() + 1);
    fds.push_back({wake_r, POLLIN, 0});
    for (const auto& w : watches) {
      fds.push_back({w.fd, w.events, 0});
      ids.push_back(w.id);
    }
    timespec ts{};
    timespec* tsp = nullptr;
    if (timeout_ns != kForever) {
      if (timeout_ns < 0) timeout_ns = 0;
      ts.tv_sec = static_cast<time_t>(timeout_ns / 1'000'000'000);
      ts.tv_nsec = static_cast<long>(timeout_ns % 1'000'000'000);
      tsp = &ts;
    }
    int n = ::ppoll(fds.data(), fds.size(), tsp, nullptr);
    // After a sleep, the sleep hooks look before any callback of what woke it.
    if (timeout_ns != 0) loop->run_sleep_hooks();
    if (n < 0) {
      if (errno == EINTR) return;  // the caller recomputes its timeout
      throw std::system_error(errno, std::generic_category(), "ppoll");
    }
    if (n == 0) return;
    if (fds[0].revents) drain_wake_pipe();
    for (std::size_t i = 1; i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      // The watch may have gone (or been replaced) in an earlier callback.
      for (auto& w : watches) {
        if (w.id == ids[i - 1]) {
          auto fn = w.fn;  // may unwatch itself while it runs
          fn(fds[i].revents);
          break;
        }
      }
    }
  }

  // The one loop behind pause() and wait_until(): background work until the
  // deadline passes or done() holds.
  bool run(EventLoop& owner, Nanos deadline, const std::function<bool()>* done) {
    auto check_stop = [&owner] {
      owner.check_stop();
      owner.suspend_if_asked();
    };
    for (;;) {
      check_stop();
      run_due_timers();
      if (done && (*done)()) return true;
      if (clock() >= deadline) break;
      // The sleep hooks first: what they draw is flushed with the rest, and
      // a timer they set counts for the sleep.
      loop->run_sleep_hooks();
      for (std::size_t i = 0; i < idle_hooks.size(); ++i) idle_hooks[i]();
      check_stop();
      const Nanos now = clock();
      const Nanos wake = std::min(deadline, next_due());
      poll_once(wake == kForever ? kForever : wake - now);
      if (done && (*done)()) return true;
    }
    // Bytes that came in by the deadline are stored before the caller reads.
    poll_once(0);
    check_stop();
    return done && (*done)();
  }
};

EventLoop::EventLoop() : impl_(std::make_unique<Impl>()) {
  impl_->loop = this;
  int p[2];
  if (::pipe2(p, O_NONBLOCK | O_CLOEXEC) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe2");
  impl_->wake_r = p[0];
  impl_->wake_w = p[1];
  // The kernel may otherwise wake a sleeping thread up to 50 us late; the
  // line is timed by pauses alone, so take the precise wake-ups.
  ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

EventLoop::~EventLoop() {
  if (impl_->signals_installed) {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
      ::sigaction(kStopSignals[i], &impl_->old_actions[i], nullptr);
    EventLoop* self = this;
    g_signal_loop.compare_exchange_strong(self, nullptr);
  }
  if (impl_->suspend_installed) {
    for (std::size_t i = 0; i < std::size(kOtherSignals); ++i)
      ::sigaction(kOtherSignals[i], &impl_->old_other[i], nullptr);
    int fd = impl_->wake_w;
    g_suspend_wake_fd.compare_exchange_strong(fd, -1);
  }
  ::close(impl_->wake_r);
  ::close(impl_->wake_w);
}

Instant EventLoop::now() const {
  return Instant{impl_->clock() / 1000};
}

void EventLoop::pause(Duration d) {
  const Nanos start = impl_->clock();
  impl_->run(*this, start + std::max<Nanos>(0, to_ns(d)), nullptr);
}

bool EventLoop::wait_until(const std::function<bool()>& done, std::optional<Duration> limit) {
  const Nanos deadline = limit ? impl_->clock() + std::max<Nanos>(0, to_ns(*limit)) : kForever;
  return impl_->run(*this, deadline, &done);
}

Scheduler::TimerId EventLoop::call_at(Instant when, Task fn) {
  return impl_->add_timer(to_ns(when), std::move(fn), 0);
}

Scheduler::TimerId EventLoop::call_every(Duration period, Task fn) {
  Nanos p = std::max<Nanos>(1, to_ns(period));
  return impl_->add_timer(impl_->clock() + p, std::move(fn), p);
}

void EventLoop::cancel(TimerId id) {
  impl_->cancel(id);
}

EventLoop::WatchId EventLoop::watch_fd(int fd, std::function<void()> on_ready) {
  return watch_fd_events(fd, [fn = std::move(on_ready)](short) { fn(); });
}

EventLoop::WatchId EventLoop::watch_fd_events(int fd, std::function<void(short)> on_events) {
  WatchId id = impl_->next_watch++;
  impl_->watches.push_back({id, fd, std::move(on_events)});
  return id;
}

void EventLoop::set_watch_events(WatchId id, short events) {
  for (auto& w : impl_->watches)
    if (w.id == id) w.events = events;
}

void EventLoop::unwatch(WatchId id) {
  auto& w = impl_->watches;
  for (auto it = w.begin(); it != w.end(); ++it) {
    if (it->id == id) {
      w.erase(it);
      return;
    }
  }
}

void EventLoop::add_idle_hook(std::function<void()> hook) {
  impl_->idle_hooks.push_back(std::move(hook));
}

void EventLoop::request_stop(bool hang_up) noexcept {
  Scheduler::request_stop(hang_up);
  const char c = 's';
  // A full pipe already wakes the loop; nothing to do about a failed write.
  [[maybe_unused]] auto n = ::write(impl_->wake_w, &c, 1);
}

int EventLoop::stop_signal() const {
  return g_last_signal.load();
}

void EventLoop::stop_on_signals() {
  take_suspend_signal();
  if (impl_->signals_installed) return;
  g_last_signal.store(0);
  g_signal_loop.store(this);
  struct sigaction sa {};
  sa.sa_handler = on_stop_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // ppoll returns EINTR and the loop looks at the flag
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
    ::sigaction(kStopSignals[i], &sa, &impl_->old_actions[i]);
  impl_->signals_installed = true;
}

void EventLoop::take_suspend_signal() {
  if (impl_->suspend_installed) return;
  g_suspend_asked.store(false);
  g_suspend_wake_fd.store(impl_->wake_w);
  struct sigaction tstp {
  }, ignore{};
  tstp.sa_handler = on_suspend_signal;
  sigemptyset(&tstp.sa_mask);
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction cont {};
  cont.sa_handler = on_continue_signal;
  sigemptyset(&cont.sa_mask);
  ::sigaction(SIGTSTP, &tstp, &impl_->old_other[0]);
  ::sigaction(SIGXFSZ, &ignore, &impl_->old_other[1]);
  ::sigaction(SIGCONT, &cont, &impl_->old_other[2]);
  impl_->suspend_installed = true;
}

EventLoop::SuspendHookId EventLoop::add_suspend_hooks(std::function<void()> before,
                                                      std::function<void()> after) {
  take_suspend_signal();
  const SuspendHookId id = impl_->next_suspend_hook++;
  impl_->suspend_hooks.push_back({id, std::move(before), std::move(after)});
  return id;
}

void EventLoop::continued() noexcept {
  g_suspend_asked.store(false);
}

void EventLoop::set_stop_wait(std::function<bool()> wait) {
  impl_->stop_wait = std::move(wait);
}

void EventLoop::remove_suspend_hooks(SuspendHookId id) {
  auto& h = impl_->suspend_hooks;
  std::erase_if(h, [id](const Impl::SuspendHooks& x) { return x.id == id; });
}

void EventLoop::suspend_if_asked() {
  if (!impl_->suspend_installed || deferring() || !g_suspend_asked.exchange(false)) return;
  if (continue_pending()) return;
  const auto hooks = impl_->suspend_hooks;  // a hook may remove itself
  for (const auto& h : hooks)
    if (h.before) h.before();
  // A continue while the hooks ran (the shell's fg, after a hook was stopped
  // on SIGTTOU) would be thrown away by a stop signal raised now; a stop
  // waited out elsewhere is over.
  if (continue_pending() || (impl_->stop_wait && impl_->stop_wait())) {
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
      if (it->after) it->after();
    return;
  }
  // Stopped as SIGTSTP itself would stop us, so that the shell reports it so;
  // we go on from here after SIGCONT. (In an orphaned process group the
  // kernel drops the signal, and nothing stops.)
  with_signal_at_default(SIGTSTP, [] { ::raise(SIGTSTP); });
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
    if (it->after) it->after();
}

bool EventLoop::wait_writable(int fd, Duration limit) {
  const Nanos deadline = impl_->clock() + std::max<Nanos>(0, to_ns(limit));
  for (;;) {
    pollfd p{fd, POLLOUT, 0};
    const Nanos left = std::max<Nanos>(0, deadline - impl_->clock());
    timespec ts{static_cast<time_t>(left / 1'000'000'000), static_cast<long>(left % 1'000'000'000)};
    run_sleep_hooks();
    int n = ::ppoll(&p, 1, &ts, nullptr);
    run_sleep_hooks();
    if (n > 0) return (p.revents & POLLOUT) != 0;
    if (n == 0) return false;
    if (errno != EINTR) return false;
  }
}

}  // namespace rig::platform
