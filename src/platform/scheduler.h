// The one place where the program waits. Every pause, key wait and tone goes
// through a Scheduler, so that the real program can keep reading the serial
// line, ticking the clock and flushing the screen while it waits, and a test
// can run the same code on virtual time.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/time.h"

namespace rig::platform {

// Thrown out of a wait when the program has been asked to stop (SIGINT,
// SIGTERM, SIGHUP, the terminal gone). Unwinding closes what was opened; the
// program turns it into its shutdown.
class StopRequested : public std::exception {
 public:
  const char* what() const noexcept override { return "stop requested"; }
};

class Scheduler {
 public:
  using TimerId = std::uint64_t;
  using Task = std::function<void()>;

  virtual ~Scheduler() = default;

  virtual Instant now() const = 0;

  // Wait for d. Timers fall due and received bytes are stored meanwhile.
  // Never returns before d has passed.
  virtual void pause(Duration d) = 0;

  // Wait until done() holds, checking it after every piece of background work.
  // Returns false when the limit passed first or (on virtual time) when nothing
  // is left that could ever make it true.
  virtual bool wait_until(const std::function<bool()>& done,
                          std::optional<Duration> limit = std::nullopt) = 0;

  // Run fn once at `when` (at once if that is past).
  virtual TimerId call_at(Instant when, Task fn) = 0;
  // Run fn every period, the first time one period from now.
  virtual TimerId call_every(Duration period, Task fn) = 0;
  virtual void cancel(TimerId id) = 0;

  TimerId call_after(Duration d, Task fn) { return call_at(now() + d, std::move(fn)); }

  // Sleep hooks run each time the scheduler is about to let time pass with
  // nothing due (the real loop sleeps, virtual time moves on), and again as
  // soon as it has, before any timer or other callback. Nothing of the
  // program runs in between, so what a hook reads of the state held all that
  // while: state can be followed over time without a timer waking to look
  // (the clock's count of ticks outside exchanges). A hook may add and
  // cancel timers, and remove itself; it does not wait.
  using HookId = std::uint64_t;
  HookId add_sleep_hook(Task fn);
  void remove_sleep_hook(HookId id);

  // Stop requests. The first ends the wait in hand and every later one with
  // StopRequested, except inside a StopDeferral, which it lets finish first;
  // the program then calls begin_shutdown() so that its shutdown may wait
  // again. A further request ends every wait at once, deferred or shutting
  // down. A hang-up (the terminal gone, told both by SIGHUP and by its input
  // ending) counts only as the first request, and one within 20 ms of the
  // last request counted counts for nothing, so that one event heard twice
  // is not taken for an insistent user. Async-signal-safe.
  virtual void request_stop(bool hang_up = false) noexcept;
  bool stop_requested() const noexcept { return requests_.load() > 0; }
  void begin_shutdown() noexcept { heard_ = requests_.load(); }
  bool shutting_down() const noexcept { return heard_ > 0; }
  // Throws StopRequested when a wait would end now; for work that does not
  // wait but may take long (reading a file).
  void check_stop() const;

 private:
  friend class StopDeferral;
  static constexpr Duration kSameRequestWithin = ms(20);
  std::atomic<int> requests_{0};
  std::atomic<std::int64_t> last_request_at_{0};  // now() of the last counted, in us
  int heard_ = 0;                                 // requests the shutdown has taken up
  int deferrals_ = 0;                             // StopDeferrals alive
  std::vector<std::pair<HookId, Task>> sleep_hooks_;
  HookId next_hook_ = 1;
  bool in_sleep_hooks_ = false;

 protected:
  // For the implementations: just before and just after each sleep.
  void run_sleep_hooks();
};

// Keeps one piece of work whole across a first stop request: a CAT exchange
// cut off halfway leaves the rest of the radio's reply on the line, where the
// shutdown's own exchange would read it as its echo. Throws StopRequested at
// once if a stop is already pending, so that nothing new is started then.
class StopDeferral {
 public:
  explicit StopDeferral(Scheduler& s);
  ~StopDeferral() { --s_.deferrals_; }
  StopDeferral(const StopDeferral&) = delete;
  StopDeferral& operator=(const StopDeferral&) = delete;

 private:
  Scheduler& s_;
};

}  // namespace rig::platform
