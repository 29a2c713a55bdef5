// The local time zone as the clock shows it: the label ending the local time
// text and the time to add to local time for UTC, taken from the system's
// zone (its own abbreviation and offset, daylight time included) unless the
// command line names them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rig::clock {

// A zone as the system has it at one moment.
struct Zone {
  std::string abbreviation;  // "EST", "CEST", "+0545"
  int seconds_to_utc = 0;    // added to local time for UTC: 18000 for EST
};

// The label as the clock shows it, one blank each side (" CEST "). The clock
// area holds four characters of it: a numeric abbreviation loses the leading
// zero of its hours ("+0545" gives " +545 "), anything longer is cut, and
// characters other than letters, digits, '+' and '-' are dropped; nothing
// left gives " LT " (local time).
std::string zone_label(std::string_view abbreviation);

// seconds_to_utc as whole hours (TIMEZONE) and the minutes beyond them, both
// with its sign: 19800 (+5:30) is 5 and 30, -34200 (-9:30) is -9 and -30.
struct ZoneOffset {
  int hours = 0;
  int minutes = 0;
};
ZoneOffset zone_offset(int seconds_to_utc);

// The DOS program's daylight switch ("/d") stands for a zone of its own:
// Eastern daylight time, 4 hours to UTC, labelled EDT. It is never an hour
// taken off another zone: the system's and an offset given in hours both
// already say where UTC is, daylight time included, and taking the hour
// again put UTC an hour out.
constexpr int kDosDaylightHours = 4;
constexpr std::string_view kDosDaylightLabel = " EDT ";

// The clock's hours to UTC as the command line fixes them: the hours given
// (--utc-offset), which stand whether or not "/d" is there too; else the DOS
// daylight zone's with "/d"; else none, and the clock follows the system's
// zone.
std::optional<int> fixed_zone_hours(std::optional<int> utc_offset, bool dos_daylight);

}  // namespace rig::clock
