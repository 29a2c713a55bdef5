/*
 * Raises and drops a modem line for one keyer at a time. A successful key() arms a timer that ends
 * in release(), and each way of unkeying goes through drop_line(), which also cancels that timer.
 * set_keyer() records who holds the line and reports the change.
 */
#include "rigctl/ptt.h"

#include "rigctl/errors.h"

namespace rig::rigctl {

Transmitter::Transmitter(platform::Scheduler& sched, PttSetup setup,
                         std::function<void(bool)> shown)
    : sched_(sched), setup_(std::move(setup)), shown_(std::move(shown)) {}

Transmitter::~Transmitter() {
  // Those who were told of the keying may be gone already.
  drop_line();
}

int Transmitter::key(platform::ConnectionId by) {
  platform::ModemLines* lines = setup_.lines();
  if (!lines || !lines->set_line(setup_.line, true)) {
    // Whatever the line did, it is to be low.
    release();
    return err::IO;
  }
  if (limit_timer_) sched_.cancel(*limit_timer_);
  limit_timer_ = sched_.call_after(setup_.limit, [this] {
    // This timer has fired, so its id is forgotten before release() would cancel it.
    limit_timer_.reset();
    ++timed_out_;
    release();
  });
  set_keyer(by);
  return err::OK;
}

int Transmitter::unkey() {
  const bool dropped = drop_line();
  // The keyer is cleared even when the drop failed, so a lost port does not leave the state keyed.
  set_keyer(std::nullopt);
  return dropped ? err::OK : err::IO;
}

void Transmitter::release() {
  drop_line();
  set_keyer(std::nullopt);
}

void Transmitter::gone(platform::ConnectionId id) {
  if (keyer_ == id) release();
}

bool Transmitter::drop_line() {
  if (limit_timer_) {
    sched_.cancel(*limit_timer_);
    limit_timer_.reset();
  }
  platform::ModemLines* lines = setup_.lines();
  return lines && lines->set_line(setup_.line, false);
}

void Transmitter::set_keyer(std::optional<platform::ConnectionId> k) {
  const bool was = keyer_.has_value();
  keyer_ = k;
  // A second client keying an already keyed line becomes the keyer without a report.
  if (was != keyer_.has_value() && shown_) shown_(keyer_.has_value());
}

}  // namespace rig::rigctl
