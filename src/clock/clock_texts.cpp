#include "clock/clock_texts.h"

#include <cmath>

namespace rig::clock {

std::uint32_t ticks_since_midnight(double seconds) {
  if (!(seconds > 0)) return 0;
  return static_cast<std::uint32_t>(std::ceil(seconds * kTicksPerSecond));
}

namespace {
std::string two(long v, char fill) {
  std::string s = std::to_string(v);
  if (s.size() == 1) s.insert(s.begin(), fill);
  return s;
}
}  // namespace

ClockTexts clock_texts(std::uint32_t ticks, int zone_hours, std::string_view zone_name,
                       int zone_minutes) {
  // The count was kept as two signed 16-bit words; a word with its top bit
  // set is a large count, not a negative one.
  const auto hi_word = static_cast<std::int16_t>(ticks >> 16);
  const auto lo_word = static_cast<std::int16_t>(ticks & 0xFFFF);
  const double high = hi_word < 0 ? hi_word + 65536.0 : hi_word;
  const double low = lo_word < 0 ? lo_word + 65536.0 : lo_word;
  const double seconds = (high * 65536.0 + low) / kTicksPerSecond;

  const long hours = static_cast<long>(std::trunc(seconds / 3600));
  const long minutes = static_cast<long>(std::trunc(seconds / 60));  // since midnight
  // Non-negative remainder, so that a zone east of Greenwich (a negative
  // zone_hours) still gives an hour 0-23 rather than a negative one. With
  // whole hours this is (hours + zone_hours) mod 24 and the local minutes.
  const long utc_minutes = ((minutes + 60L * zone_hours + zone_minutes) % 1440 + 1440) % 1440;
  const long utc_hour = utc_minutes / 60;
  const long hour24 = hours % 24;
  const long hour12 = hour24 == 0 ? 12 : (hour24 > 12 ? hour24 - 12 : hour24);
  const std::string am_pm = hour24 > 11 ? "PM" : "AM";
  const std::string utc_hour_text = two(utc_hour, '0');
  const std::string local_hour_text = two(hour12, ' ');
  const std::string minutes_text = two(static_cast<long>(std::trunc(seconds / 60)) % 60, '0');
  const std::string seconds_text =
      two(static_cast<long>(std::trunc(seconds - std::floor(seconds / 60) * 60)), '0');

  ClockTexts t;
  t.TIMEUTC = "  " + utc_hour_text + two(utc_minutes % 60, '0') + ":" + seconds_text + " UTC ";
  t.TIMELOC = " " + local_hour_text + ":" + minutes_text + " " + am_pm + std::string(zone_name);
  if (t.TIMEUTC.size() > 20) t.TIMEUTC.resize(20);
  if (t.TIMELOC.size() > 20) t.TIMELOC.resize(20);
  return t;
}

}  // namespace rig::clock
