// The real scheduler: one thread, one poll() loop. While the program waits
// (a pause, a key) it reads the serial line into the ring, runs timers such as
// the clock's update, and calls the sleep hooks (the clock's count of ticks)
// and the idle hooks (the screen flush) before it sleeps. Nothing busy-waits,
// and nothing wakes it but a timer due or a descriptor ready.
#pragma once

#include <functional>
#include <memory>

#include "platform/scheduler.h"

namespace rig::platform {

class EventLoop final : public Scheduler {
 public:
  EventLoop();
  ~EventLoop() override;
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // CLOCK_MONOTONIC, counted from the loop's creation.
  Instant now() const override;
  void pause(Duration d) override;
  bool wait_until(const std::function<bool()>& done,
                  std::optional<Duration> limit = std::nullopt) override;
  TimerId call_at(Instant when, Task fn) override;
  TimerId call_every(Duration period, Task fn) override;
  void cancel(TimerId id) override;

  using WatchId = std::uint64_t;
  // Call on_ready whenever fd is readable (or has hung up / errored: the
  // callback's read() tells which). Watches may be added and removed from
  // inside callbacks.
  WatchId watch_fd(int fd, std::function<void()> on_ready);
  // The same, told the poll events (POLLIN, POLLHUP, POLLERR) that woke it.
  WatchId watch_fd_events(int fd, std::function<void(short revents)> on_events);
  // What a watch waits for: POLLIN by default, POLLOUT for a writer with
  // output held back, both, or neither (hang-ups and errors still wake it).
  void set_watch_events(WatchId id, short events);
  void unwatch(WatchId id);

  // Called each time the loop is about to sleep, after all due work.
  void add_idle_hook(std::function<void()> hook);

  // A stop request (see Scheduler) that also wakes the loop: safe from a
  // signal handler (a counter and a write to a self-pipe).
  void request_stop(bool hang_up = false) noexcept override;
  // Install SIGINT, SIGTERM, SIGHUP and SIGQUIT handlers that request a stop
  // (SIGHUP as a hang-up), and the suspend of SIGTSTP (below). SIGXFSZ is
  // ignored: a file that outgrows the size limit is a write error to report
  // (EFBIG), not a death that leaves the radio in CAT mode. The old
  // handlers come back when the loop is destroyed.
  void stop_on_signals();
  // The first signal that asked for a stop, or 0.
  int stop_signal() const;

  // SIGTSTP (Ctrl+Z) stops the program only where no StopDeferral runs (an
  // exchange is never cut in two): before it stops, each `before` hook puts
  // back what the program took (the terminal, the port's settings); after
  // SIGCONT each `after` hook takes it again, in the reverse order. The
  // first hook added takes the signal if stop_on_signals() has not.
  using SuspendHookId = std::uint64_t;
  SuspendHookId add_suspend_hooks(std::function<void()> before, std::function<void()> after);
  void remove_suspend_hooks(SuspendHookId id);
  // Carries out a suspend asked for, if any, as a wait would (for tests).
  void suspend_if_asked() override;
  // A SIGCONT was taken (by whoever reads it from a descriptor): a suspend
  // asked for and not yet carried out is dropped, for the job has been
  // continued already.
  void continued() noexcept;
  // Where the loop would raise SIGTSTP, after every `before` hook: a wait
  // that stops the program in another way when that is called for (the
  // terminal's, when another process of the job stopped and the shell took
  // the terminal back). It returns true once it has waited, stopped, until
  // the job was continued; false leaves the stop to the loop. Empty: none.
  void set_stop_wait(std::function<bool()> wait);

  // Waits at most limit for fd to take output, doing no other work. For a
  // writer whose device buffer is full; true when fd is writable.
  bool wait_writable(int fd, Duration limit);

 private:
  void take_suspend_signal();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rig::platform
