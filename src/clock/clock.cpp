#include "clock/clock.h"

#include "clock/clock_texts.h"
#include "clock/zone.h"
#include "render/colours.h"

namespace rig::clock {

Clock::Clock(TRXCGLO& g, render::CellWriter& cells, TimeOfDay& time_of_day)
    : g_(g), cells_(cells), time_of_day_(time_of_day) {}

Clock::~Clock() {
  RESTOREOLDTIMER();
}

void Clock::INITCLOCK(platform::Scheduler& sched) {
  if (installed()) return;
  g_.TICCOUNT = 18;
  sched_ = &sched;
  timer_ = sched.call_every(kTickPeriod, [this] { CLOCK(); });
}

void Clock::RESTOREOLDTIMER() {
  if (!installed()) return;
  sched_->cancel(timer_);
  sched_ = nullptr;
}

void Clock::follow_zone(bool keep_label) {
  follow_zone_ = true;
  keep_label_ = keep_label;
  take_zone();
}

void Clock::take_zone() {
  const auto z = time_of_day_.zone();
  if (!z) return;  // the zone unknown: keep what there is
  const ZoneOffset o = zone_offset(z->seconds_to_utc);
  g_.TIMEZONE = static_cast<std::int16_t>(o.hours);
  g_.TZMINUTES = static_cast<std::int16_t>(o.minutes);
  if (!keep_label_) g_.TZ = zone_label(z->abbreviation);
}

void Clock::CLOCK() {
  if (!g_.CLOCKFLAG) return;
  ++g_.TICCOUNT;
  if (g_.TICCOUNT <= 17) return;
  if (follow_zone_) take_zone();
  const ClockTexts t = clock_texts(ticks_since_midnight(time_of_day_.seconds_since_midnight()),
                                   g_.TIMEZONE, g_.TZ, g_.TZMINUTES);
  cells_.SCREENWRITE(t.TIMELOC, 65, 2, render::CLA);
  cells_.SCREENWRITE(t.TIMEUTC, 65, 3, render::CLA);
  g_.TICCOUNT = 0;
}

}  // namespace rig::clock
