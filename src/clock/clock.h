// The clock in the top right corner: local time on row 2 and UTC on row 3,
// from column 65 in CLA, rewritten every 18th timer tick (about once a
// second). The tick is a periodic task of the scheduler at the PC timer's
// rate, so it runs only while the program waits; it writes by direct cell
// writes alone and never touches the console. While g.CLOCKFLAG is false (a
// CAT exchange on the line) ticks are neither counted nor acted on.
// Unless the command line fixes them, the zone's label and offset follow the
// system's zone (follow_zone()).
#pragma once

#include "clock/time_of_day.h"
#include "common/trxcglo.h"
#include "platform/scheduler.h"
#include "render/direct_write.h"

namespace rig::clock {

// One period of the PC timer, 1 / 18.2064819 s.
constexpr platform::Duration kTickPeriod{54925};

class Clock {
 public:
  // Reads g.CLOCKFLAG, g.TIMEZONE and g.TZ at every tick and writes
  // g.TICCOUNT. All four references must outlive the clock.
  Clock(TRXCGLO& g, render::CellWriter& cells, TimeOfDay& time_of_day);
  // Removes the tick, however the program ends. The scheduler given to
  // INITCLOCK must still exist then: destroy the clock first.
  ~Clock();
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;

  // TICCOUNT := 18, so that the first tick shows the time at once, then
  // starts the tick on sched. A second call while installed does nothing.
  void INITCLOCK(platform::Scheduler& sched);
  // Stops the tick; the texts stay on screen until overwritten.
  void RESTOREOLDTIMER();
  bool installed() const { return sched_ != nullptr; }

  // The tick handler: counts the tick unless held, and on the 18th counted
  // tick writes both lines and starts counting again.
  void CLOCK();

  // Takes g.TIMEZONE and g.TZMINUTES, and g.TZ unless keep_label, from the
  // time of day's zone at every update, so that the UTC line is right in any
  // zone and the change to or from daylight time shows when it happens.
  void follow_zone(bool keep_label);

 private:
  void take_zone();

  TRXCGLO& g_;
  render::CellWriter& cells_;
  TimeOfDay& time_of_day_;
  platform::Scheduler* sched_ = nullptr;
  platform::Scheduler::TimerId timer_ = 0;
  bool follow_zone_ = false;
  bool keep_label_ = false;
};

}  // namespace rig::clock
