// The local time zone as the clock shows it: the label ending the local time
// text and the time to add to local time for UTC, taken from the system's
// zone (its own abbreviation and offset, daylight time included) unless the
// command line names them.
#pragma once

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

}  // namespace rig::clock
