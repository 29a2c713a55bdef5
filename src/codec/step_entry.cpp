#include "codec/step_entry.h"

#include <algorithm>
#include <string>

#include "codec/freq_forms.h"

namespace rig {
namespace {
constexpr std::size_t kWholePlaces = 2;
constexpr std::size_t kDigits = 4;

// Digits with at most one point, and at least one digit: the only entries
// whose characters are the step they stand for. Anything else would form
// its digits from letters, signs or an exponent and send a step nobody
// typed.
bool plain_decimal(std::string_view s) {
  bool point = false, digit = false;
  for (const char c : s) {
    if (c == '.' && !point)
      point = true;
    else if (c >= '0' && c <= '9')
      digit = true;
    else
      return false;
  }
  return digit;
}
}  // namespace

StepEntry read_step_entry(std::string_view entry) {
  std::string_view s = entry.substr(0, std::min(entry.size(), kStepEntryMax));
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);

  StepEntry e;
  if (!s.empty() && !plain_decimal(s)) {
    e.fault = StepEntry::Fault::NotANumber;
    return e;
  }
  std::string step_text(s);
  const std::size_t point = step_text.find('.');
  std::size_t whole = point == std::string::npos ? step_text.size() : point;
  if (point != std::string::npos) step_text.erase(point, 1);
  if (whole > kWholePlaces) {
    const std::size_t zeros = std::min(step_text.find_first_not_of('0'), whole);
    if (whole - zeros > kWholePlaces) {
      e.fault = StepEntry::Fault::TooLarge;
      return e;
    }
    step_text.erase(0, zeros);
    whole -= zeros;
  }

  // Two places before the point, then the decimals, four digits in all.
  std::string step_digits = (std::string(kWholePlaces - whole, '0') + step_text).substr(0, kDigits);
  step_digits += std::string(kDigits - step_digits.size(), '0');

  const PString<10> lsd_msd = MAKELSDMSD(step_digits, kDigits);
  const PString<10> set_bytes = FREQPARM(lsd_msd.view(), kDigits);
  e.stepset = {set_bytes.byte(1), set_bytes.byte(2)};
  e.units = BIN2BCDHEX(e.stepset[1]) * 100 + BIN2BCDHEX(e.stepset[0]);
  return e;
}

}  // namespace rig
