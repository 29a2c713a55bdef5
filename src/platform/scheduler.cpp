// Stop requests and their deferral, and the sleep hooks, shared by both
// schedulers.
#include "platform/scheduler.h"

namespace rig::platform {

void Scheduler::request_stop(bool hang_up) noexcept {
  // A request this soon after the last one is the same stop told twice:
  // timeout(1) and other supervisors signal both the program and its process
  // group. A user's second Ctrl+C comes far later.
  const std::int64_t at = now().count();
  if (requests_.load() > 0 && at - last_request_at_.load() < kSameRequestWithin.count()) return;
  if (hang_up) {
    int none = 0;
    if (requests_.compare_exchange_strong(none, 1)) last_request_at_.store(at);
    return;
  }
  last_request_at_.store(at);
  requests_.fetch_add(1);
}

void Scheduler::check_stop() const {
  const int pending = requests_.load() - heard_;
  if (pending <= 0) return;
  // One request that came during a deferral waits for its end; during the
  // shutdown nothing is deferred.
  if (pending == 1 && deferrals_ > 0 && heard_ == 0) return;
  throw StopRequested();
}

StopDeferral::StopDeferral(Scheduler& s) : s_(s) {
  if (s_.requests_.load() > s_.heard_) throw StopRequested();
  ++s_.deferrals_;
}

Scheduler::HookId Scheduler::add_sleep_hook(Task fn) {
  const HookId id = next_hook_++;
  sleep_hooks_.emplace_back(id, std::move(fn));
  return id;
}

void Scheduler::remove_sleep_hook(HookId id) {
  for (auto& [hook, fn] : sleep_hooks_)
    if (hook == id) fn = nullptr;  // dropped after the round in hand
  if (!in_sleep_hooks_) std::erase_if(sleep_hooks_, [](const auto& h) { return !h.second; });
}

void Scheduler::run_sleep_hooks() {
  if (in_sleep_hooks_) return;  // hooks do not wait; should one, no round within a round
  in_sleep_hooks_ = true;
  struct Done {
    Scheduler& s;
    ~Done() {
      s.in_sleep_hooks_ = false;
      std::erase_if(s.sleep_hooks_, [](const auto& h) { return !h.second; });
    }
  } done{*this};
  // By index, each called from a copy: a hook may add another (which runs
  // from the next round on) and so move the list.
  for (std::size_t i = 0, n = sleep_hooks_.size(); i < n; ++i)
    if (Task fn = sleep_hooks_[i].second) fn();
}

}  // namespace rig::platform
