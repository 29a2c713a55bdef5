#include "codec/step_entry.h"

#include <string>

#include "codec/freq_forms.h"

namespace rig {
namespace {
constexpr std::size_t kWholePlaces = 2;
constexpr std::size_t kDigits = 4;
}  // namespace

std::optional<StepEntry> read_step_entry(std::string_view entry) {
  std::string_view s = entry.substr(0, std::min(entry.size(), kStepEntryMax));
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);

  std::string STEPFREQ(s);
  const std::size_t point = STEPFREQ.find('.');
  std::size_t whole = point == std::string::npos ? STEPFREQ.size() : point;
  if (point != std::string::npos) STEPFREQ.erase(point, 1);
  if (whole > kWholePlaces) {
    const std::size_t zeros = std::min(STEPFREQ.find_first_not_of('0'), whole);
    if (whole - zeros > kWholePlaces) return std::nullopt;
    STEPFREQ.erase(0, zeros);
    whole -= zeros;
  }

  // Two places before the point, then the decimals, four digits in all.
  std::string STEPINT = (std::string(kWholePlaces - whole, '0') + STEPFREQ).substr(0, kDigits);
  STEPINT += std::string(kDigits - STEPINT.size(), '0');

  const PString<10> LSDSTEP = MAKELSDMSD(STEPINT, kDigits);
  const PString<10> STEPSET = FREQPARM(LSDSTEP.view(), kDigits);
  StepEntry e;
  e.stepset = {STEPSET.byte(1), STEPSET.byte(2)};
  e.units = BIN2BCDHEX(e.stepset[1]) * 100 + BIN2BCDHEX(e.stepset[0]);
  return e;
}

}  // namespace rig
