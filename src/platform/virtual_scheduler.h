// Scheduler on virtual time for tests: a queue of timed tasks, run in time
// order as waits move the clock forward. A ten-second exchange sequence runs
// in microseconds of real time with exact timestamps. A stop requested by a
// task ends the waits as it does on the real loop.
#pragma once

#include <map>
#include <utility>

#include "platform/scheduler.h"

namespace rig::platform {

class VirtualScheduler final : public Scheduler {
 public:
  Instant now() const override { return now_; }
  void pause(Duration d) override;
  bool wait_until(const std::function<bool()>& done,
                  std::optional<Duration> limit = std::nullopt) override;
  TimerId call_at(Instant when, Task fn) override;
  TimerId call_every(Duration period, Task fn) override;
  void cancel(TimerId id) override;

  // Run every task due up to now + d, then stand at now + d.
  void advance(Duration d) { pause(d); }
  // Run tasks until none is left or the limit passes; periodic tasks stop it
  // only at the limit. Returns the number of tasks run.
  std::size_t run_until_idle(Duration limit = std::chrono::hours(1));
  bool idle() const;

 private:
  struct Entry {
    Task fn;
    Duration period{0};  // 0: one-shot
  };
  // Ordered by (due time, sequence) so equal times run in the order posted.
  using Key = std::pair<Instant, std::uint64_t>;

  bool due_now() const;
  void run_first();
  void sleep_until(Instant until);

  Instant now_{0};
  std::uint64_t seq_ = 0;
  std::map<Key, std::pair<TimerId, Entry>> queue_;
  std::map<TimerId, Key> index_;
  TimerId next_id_ = 1;
};

}  // namespace rig::platform
