// Where the clock learns the time of day: seconds since local midnight. The
// PC kept a tick count since midnight for this; here a source is handed in,
// so that a test can run the clock on the scheduler's virtual time.
#pragma once

#include "platform/scheduler.h"

namespace rig::clock {

class TimeOfDay {
 public:
  virtual ~TimeOfDay() = default;
  // Local time of day in seconds, 0 <= result < 86400.
  virtual double seconds_since_midnight() = 0;
};

// The system's wall clock in the local time zone (localtime_r).
class SystemTimeOfDay final : public TimeOfDay {
 public:
  double seconds_since_midnight() override;
};

// The scheduler's time plus a fixed offset, wrapped at midnight: the program
// "starts" at `start_seconds` after midnight.
class SchedulerTimeOfDay final : public TimeOfDay {
 public:
  SchedulerTimeOfDay(const platform::Scheduler& sched, double start_seconds)
      : sched_(sched), start_(start_seconds) {}
  double seconds_since_midnight() override;

 private:
  const platform::Scheduler& sched_;
  double start_;
};

}  // namespace rig::clock
