// The arithmetic of the clock display: from a count of timer ticks since
// midnight to the local-time and UTC texts of the clock and link area.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rig::clock {

// Timer ticks per second of the PC timer.
constexpr double kTicksPerSecond = 18.206481934;

// The tick count since midnight standing for a time of day: the first whole
// tick at or after it, so that a whole second reads back as that second and
// not as the one before.
std::uint32_t ticks_since_midnight(double seconds);

struct ClockTexts {
  std::string TIMELOC;  // row 2: " 12:05 AM EST " with TZ " EST "
  std::string TIMEUTC;  // row 3: "  1805:09 UTC "
};

// Both texts for a tick count. zone_hours (the station's TIMEZONE) is the
// hours to add to local time for UTC, zone_minutes (TZMINUTES) the minutes
// beyond them (0 but in zones such as +5:30, where the UTC text's minutes
// differ from the local ones); zone_name (TZ) ends the local text.
// Each text is kept to 20 characters.
ClockTexts clock_texts(std::uint32_t ticks, int zone_hours, std::string_view zone_name,
                       int zone_minutes = 0);

}  // namespace rig::clock
