#include "platform/virtual_scheduler.h"

namespace rig::platform {

Scheduler::TimerId VirtualScheduler::call_at(Instant when, Task fn) {
  if (when < now_) when = now_;
  TimerId id = next_id_++;
  Key key{when, seq_++};
  queue_.emplace(key, std::make_pair(id, Entry{std::move(fn), Duration{0}}));
  index_.emplace(id, key);
  return id;
}

Scheduler::TimerId VirtualScheduler::call_every(Duration period, Task fn) {
  if (period <= Duration{0}) period = Duration{1};
  TimerId id = next_id_++;
  Key key{now_ + period, seq_++};
  queue_.emplace(key, std::make_pair(id, Entry{std::move(fn), period}));
  index_.emplace(id, key);
  return id;
}

void VirtualScheduler::cancel(TimerId id) {
  auto it = index_.find(id);
  if (it == index_.end()) return;
  queue_.erase(it->second);
  index_.erase(it);
}

bool VirtualScheduler::idle() const {
  return queue_.empty();
}

// Runs the earliest task due at or before `until`, moving the clock to its
// time. A periodic task is put back one period later before it runs, so that
// it may cancel itself.
bool VirtualScheduler::run_next_due(Instant until) {
  if (queue_.empty()) return false;
  auto it = queue_.begin();
  if (it->first.first > until) return false;
  now_ = it->first.first;
  auto [id, entry] = std::move(it->second);
  queue_.erase(it);
  index_.erase(id);
  Task fn = entry.fn;
  if (entry.period > Duration{0}) {
    Key key{now_ + entry.period, seq_++};
    queue_.emplace(key, std::make_pair(id, std::move(entry)));
    index_.emplace(id, key);
  }
  fn();
  return true;
}

void VirtualScheduler::pause(Duration d) {
  if (d < Duration{0}) d = Duration{0};
  const Instant until = now_ + d;
  check_stop();
  while (run_next_due(until)) check_stop();
  now_ = until;
}

bool VirtualScheduler::wait_until(const std::function<bool()>& done,
                                  std::optional<Duration> limit) {
  // Without a limit, an hour of virtual time stands for "never": periodic
  // tasks would otherwise keep a hopeless wait going for ever.
  const Instant until = now_ + (limit ? *limit : Duration{std::chrono::hours(1)});
  check_stop();
  while (!done()) {
    if (queue_.empty()) return false;
    if (!run_next_due(until)) {
      now_ = until;
      return done();
    }
    check_stop();
  }
  return true;
}

std::size_t VirtualScheduler::run_until_idle(Duration limit) {
  const Instant until = now_ + limit;
  std::size_t n = 0;
  while (run_next_due(until)) ++n;
  return n;
}

}  // namespace rig::platform
