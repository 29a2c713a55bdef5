// Stop requests and their deferral, shared by both schedulers.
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

}  // namespace rig::platform
