// Where the clock learns the time of day: seconds since local midnight, and
// the local zone. The
// PC kept a tick count since midnight for this; here a source is handed in,
// so that a test can run the clock on the scheduler's virtual time.
#pragma once

#include <optional>

#include "clock/zone.h"
#include "platform/scheduler.h"

namespace rig::clock {

class TimeOfDay {
 public:
  virtual ~TimeOfDay() = default;
  // Local time of day in seconds, 0 <= result < 86400.
  virtual double seconds_since_midnight() = 0;
  // The local zone now (daylight time included), when it is known.
  virtual std::optional<Zone> zone() = 0;
};

// The system's wall clock in the local time zone (localtime_r), and that
// zone's abbreviation and offset.
class SystemTimeOfDay final : public TimeOfDay {
 public:
  SystemTimeOfDay();
  double seconds_since_midnight() override;
  std::optional<Zone> zone() override;
};

// The scheduler's time plus a fixed offset, wrapped at midnight: the program
// "starts" at `start_seconds` after midnight, in zone `z` (EST, 5 hours to
// UTC, unless told otherwise) until set_zone() changes it.
class SchedulerTimeOfDay final : public TimeOfDay {
 public:
  SchedulerTimeOfDay(const platform::Scheduler& sched, double start_seconds,
                     Zone z = {"EST", 5 * 3600})
      : sched_(sched), start_(start_seconds), zone_(std::move(z)) {}
  double seconds_since_midnight() override;
  std::optional<Zone> zone() override { return zone_; }
  void set_zone(Zone z) { zone_ = std::move(z); }

 private:
  const platform::Scheduler& sched_;
  double start_;
  Zone zone_;
};

}  // namespace rig::clock
