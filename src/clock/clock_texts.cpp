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

ClockTexts clock_texts(std::uint32_t ticks, int TIMEZONE, std::string_view TZ, int TZMINUTES) {
  // The count was kept as two signed 16-bit words; a word with its top bit
  // set is a large count, not a negative one.
  const auto hi_word = static_cast<std::int16_t>(ticks >> 16);
  const auto lo_word = static_cast<std::int16_t>(ticks & 0xFFFF);
  const double HIWORD = hi_word < 0 ? hi_word + 65536.0 : hi_word;
  const double LOWORD = lo_word < 0 ? lo_word + 65536.0 : lo_word;
  const double TIMERTICS = (HIWORD * 65536.0 + LOWORD) / kTicksPerSecond;

  const long hours = static_cast<long>(std::trunc(TIMERTICS / 3600));
  const long minutes = static_cast<long>(std::trunc(TIMERTICS / 60));  // since midnight
  // Non-negative remainder, so that a zone east of Greenwich (a negative
  // TIMEZONE) still gives an hour 0-23 rather than a negative one. With whole
  // hours this is (hours + TIMEZONE) mod 24 and the local minutes.
  const long utc_minutes = ((minutes + 60L * TIMEZONE + TZMINUTES) % 1440 + 1440) % 1440;
  const long utc_hour = utc_minutes / 60;
  const long HRTEMP = hours % 24;
  const long HRTEMPL = HRTEMP == 0 ? 12 : (HRTEMP > 12 ? HRTEMP - 12 : HRTEMP);
  const std::string AMPM = HRTEMP > 11 ? "PM" : "AM";
  const std::string HOURSUTC = two(utc_hour, '0');
  const std::string HOURSLOC = two(HRTEMPL, ' ');
  const std::string MINS = two(static_cast<long>(std::trunc(TIMERTICS / 60)) % 60, '0');
  const std::string SECS =
      two(static_cast<long>(std::trunc(TIMERTICS - std::floor(TIMERTICS / 60) * 60)), '0');

  ClockTexts t;
  t.TIMEUTC = "  " + HOURSUTC + two(utc_minutes % 60, '0') + ":" + SECS + " UTC ";
  t.TIMELOC = " " + HOURSLOC + ":" + MINS + " " + AMPM + std::string(TZ);
  if (t.TIMEUTC.size() > 20) t.TIMEUTC.resize(20);
  if (t.TIMELOC.size() > 20) t.TIMELOC.resize(20);
  return t;
}

}  // namespace rig::clock
