// The clock in the top right corner: local time on row 2 and UTC on row 3,
// from column 65 in CLA, rewritten every 18th tick of the PC timer (about once
// a second). While g.CLOCKFLAG is false (a CAT exchange on the line) ticks are
// neither counted nor acted on. It writes by direct cell writes alone and
// never touches the console.
// The ticks are not run one by one: the clock counts those that have passed
// whenever the scheduler sleeps and wakes (its sleep hooks; CLOCKFLAG cannot
// change while it sleeps), and keeps one timer, at the tick its next update
// falls due, so the program idle at its menu wakes about once a second.
// Unless the command line fixes them, the zone's label and offset follow the
// system's zone (follow_zone()).
#pragma once

#include <cstdint>
#include <optional>

#include "clock/time_of_day.h"
#include "common/trxcglo.h"
#include "platform/scheduler.h"
#include "render/direct_write.h"

namespace rig::clock {

// One period of the PC timer, 1 / 18.2064819 s.
constexpr platform::Duration kTickPeriod{54925};

class Clock {
 public:
  // Reads g.CLOCKFLAG, g.TIMEZONE and g.TZ and writes g.TICCOUNT. All four
  // references must outlive the clock.
  Clock(TRXCGLO& g, render::CellWriter& cells, TimeOfDay& time_of_day);
  // Removes the tick, however the program ends. The scheduler given to
  // INITCLOCK must still exist then: destroy the clock first.
  ~Clock();
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;

  // TICCOUNT := 18, so that the first tick shows the time at once, then
  // starts the ticks on sched, the first one period from now. A second call
  // while installed does nothing.
  void INITCLOCK(platform::Scheduler& sched);
  // Stops the tick; the texts stay on screen until overwritten.
  void RESTOREOLDTIMER();
  bool installed() const { return sched_ != nullptr; }

  // The tick handler: counts the ticks passed since it last looked unless
  // they were held, and on the 18th counted tick writes both lines and
  // starts counting again.
  void CLOCK();

  // Takes g.TIMEZONE and g.TZMINUTES, and g.TZ unless keep_label, from the
  // time of day's zone at every update, so that the UTC line is right in any
  // zone and the change to or from daylight time shows when it happens.
  void follow_zone(bool keep_label);

 private:
  void take_zone();
  void update();
  // The one timer, at the tick the next update falls due, or none while held.
  void place_timer();

  TRXCGLO& g_;
  render::CellWriter& cells_;
  TimeOfDay& time_of_day_;
  platform::Scheduler* sched_ = nullptr;
  platform::Scheduler::HookId hook_ = 0;
  std::optional<platform::Scheduler::TimerId> timer_;
  platform::Instant timer_at_{};
  // Tick k falls at origin_ + k * kTickPeriod, k >= 1; ticks up to seen_ are
  // accounted for. held_ is CLOCKFLAG as last seen, false while it is clear:
  // the ticks since then were on the line's time and are not counted.
  platform::Instant origin_{};
  std::int64_t seen_ = 0;
  bool held_ = false;
  bool follow_zone_ = false;
  bool keep_label_ = false;
};

}  // namespace rig::clock
