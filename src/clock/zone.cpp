// The system's zone made into the clock's label and offset.
#include "clock/zone.h"

#include <cctype>

namespace rig::clock {

namespace {
constexpr std::size_t kLabelChars = 4;  // " CEST " still ends inside the clock area
}

std::string zone_label(std::string_view abbreviation) {
  std::string a;
  for (const unsigned char c : abbreviation)
    if (std::isalnum(c) || c == '+' || c == '-') a += static_cast<char>(c);
  if (a.size() > kLabelChars && (a[0] == '+' || a[0] == '-') && a[1] == '0') a.erase(1, 1);
  if (a.size() > kLabelChars) a.resize(kLabelChars);
  if (a.empty()) a = "LT";
  return " " + a + " ";
}

ZoneOffset zone_offset(int seconds_to_utc) {
  const int minutes = seconds_to_utc / 60;  // truncates toward zero: the sign stays on both
  return {minutes / 60, minutes % 60};
}

std::optional<int> fixed_zone_hours(std::optional<int> utc_offset, bool dos_daylight) {
  if (utc_offset) return utc_offset;
  if (dos_daylight) return kDosDaylightHours;
  return std::nullopt;
}

}  // namespace rig::clock
