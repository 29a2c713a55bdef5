// The one place where the program waits. Every pause, key wait and tone goes
// through a Scheduler, so that the real program can keep reading the serial
// line, ticking the clock and flushing the screen while it waits, and a test
// can run the same code on virtual time.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

#include "platform/time.h"

namespace rig::platform {

// Thrown out of a wait when the program has been asked to stop (SIGINT,
// SIGTERM, SIGHUP). Unwinding closes what was opened; main() turns it into
// the normal shutdown.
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
};

}  // namespace rig::platform
