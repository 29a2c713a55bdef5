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
  const int total = requests_.load();
  if (total - heard_ <= 0) return;
  // What a deferral covers finishes unless the request that leaves at once
  // has come: the first stop, the same stop tapped twice, and one during the
  // shutdown's CAT off all let the exchange on the line end.
  if (deferrals_ > 0 && total < kLeaveAtOnce) return;
  throw StopRequested();
}

bool Scheduler::refuses_new_work() const noexcept {
  const int total = requests_.load();
  if (total - heard_ <= 0) return false;
  // Before the shutdown nothing new starts once a stop is pending; the
  // shutdown's own exchange starts unless the last request has come.
  return heard_ == 0 || total >= kLeaveAtOnce;
}

StopDeferral::StopDeferral(Scheduler& s) : s_(s) {
  s_.suspend_if_asked();
  if (s_.refuses_new_work()) throw StopRequested();
  ++s_.deferrals_;
}

}  // namespace rig::platform
