#include "clock/clock.h"

#include "clock/clock_texts.h"
#include "clock/zone.h"
#include "render/colours.h"

namespace rig::clock {

namespace {

// Counted ticks from one update to the next.
constexpr int kTicksPerUpdate = 18;

// Counted ticks still to come before the next update: any tick updates once
// TICCOUNT stands at 17 or more (18 after INITCLOCK).
std::int64_t ticks_to_update(std::uint8_t ticcount) {
  return ticcount >= kTicksPerUpdate - 1 ? 1 : kTicksPerUpdate - ticcount;
}

}  // namespace

Clock::Clock(TRXCGLO& g, render::CellWriter& cells, TimeOfDay& time_of_day)
    : g_(g), cells_(cells), time_of_day_(time_of_day) {}

Clock::~Clock() {
  RESTOREOLDTIMER();
}

void Clock::INITCLOCK(platform::Scheduler& sched) {
  if (installed()) return;
  g_.TICCOUNT = 18;
  sched_ = &sched;
  origin_ = sched.now();
  seen_ = 0;
  held_ = !g_.CLOCKFLAG;
  hook_ = sched.add_sleep_hook([this] { CLOCK(); });
  place_timer();
}

void Clock::RESTOREOLDTIMER() {
  if (!installed()) return;
  if (timer_) sched_->cancel(*timer_);
  timer_.reset();
  sched_->remove_sleep_hook(hook_);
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
  if (!installed()) return;
  const std::int64_t now_tick = (sched_->now() - origin_) / kTickPeriod;
  const std::int64_t passed = now_tick - seen_;
  seen_ = now_tick;
  if (passed > 0 && !held_) {
    const std::int64_t to_update = ticks_to_update(g_.TICCOUNT);
    if (passed < to_update) {
      g_.TICCOUNT = static_cast<std::uint8_t>(g_.TICCOUNT + passed);
    } else {
      // Late by a whole update or more (the program was busy): one update
      // shows the time now, and the count goes on from the last one due.
      g_.TICCOUNT = static_cast<std::uint8_t>((passed - to_update) % kTicksPerUpdate);
      update();
    }
  }
  // The flag as it stands now holds until the program runs again, and so
  // for the ticks up to the next look.
  held_ = !g_.CLOCKFLAG;
  place_timer();
}

void Clock::update() {
  if (follow_zone_) take_zone();
  const ClockTexts t = clock_texts(ticks_since_midnight(time_of_day_.seconds_since_midnight()),
                                   g_.TIMEZONE, g_.TZ, g_.TZMINUTES);
  cells_.SCREENWRITE(t.TIMELOC, 65, 2, render::CLA);
  cells_.SCREENWRITE(t.TIMEUTC, 65, 3, render::CLA);
}

void Clock::place_timer() {
  if (held_) {
    if (timer_) sched_->cancel(*timer_);
    timer_.reset();
    return;
  }
  const platform::Instant due = origin_ + kTickPeriod * (seen_ + ticks_to_update(g_.TICCOUNT));
  if (timer_ && timer_at_ == due) return;
  if (timer_) sched_->cancel(*timer_);
  timer_at_ = due;
  timer_ = sched_->call_at(due, [this] {
    timer_.reset();  // it has run
    CLOCK();
  });
}

}  // namespace rig::clock
