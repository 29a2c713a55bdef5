#include "platform/virtual_scheduler.h"

#include <algorithm>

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

bool VirtualScheduler::due_now() const {
  return !queue_.empty() && queue_.begin()->first.first <= now_;
}

// Runs the earliest task, which is due. A periodic task is put back one
// period later before it runs, so that it may cancel itself.
void VirtualScheduler::run_first() {
  auto it = queue_.begin();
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
}

// This scheduler's sleep: the clock moves on to the next task or to `until`,
// whichever comes first, with the sleep hooks on either side. They look
// before the next stop is chosen, as they may add or cancel tasks.
void VirtualScheduler::sleep_until(Instant until) {
  if (now_ >= until) return;
  run_sleep_hooks();
  if (due_now()) return;
  Instant next = until;
  if (!queue_.empty()) next = std::min(next, queue_.begin()->first.first);
  now_ = next;
  run_sleep_hooks();
}

void VirtualScheduler::pause(Duration d) {
  if (d < Duration{0}) d = Duration{0};
  const Instant until = now_ + d;
  check_stop();
  while (due_now() || now_ < until) {
    if (due_now())
      run_first();
    else
      sleep_until(until);
    check_stop();
  }
}

bool VirtualScheduler::wait_until(const std::function<bool()>& done,
                                  std::optional<Duration> limit) {
  // Without a limit, an hour of virtual time stands for "never": periodic
  // tasks would otherwise keep a hopeless wait going for ever.
  const Instant until = now_ + (limit ? *limit : Duration{std::chrono::hours(1)});
  check_stop();
  while (!done()) {
    if (due_now()) {
      run_first();
      check_stop();
      continue;
    }
    if (queue_.empty()) {
      run_sleep_hooks();  // the last look, which may yet set a task
      if (queue_.empty()) return false;
    }
    if (now_ >= until) return false;
    sleep_until(until);
  }
  return true;
}

std::size_t VirtualScheduler::run_until_idle(Duration limit) {
  const Instant until = now_ + limit;
  std::size_t n = 0;
  for (;;) {
    if (due_now()) {
      run_first();
      ++n;
    } else if (!queue_.empty() && queue_.begin()->first.first <= until) {
      sleep_until(queue_.begin()->first.first);
    } else {
      return n;
    }
  }
}

}  // namespace rig::platform
