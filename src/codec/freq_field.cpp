// The data files' frequency field, read only when its characters and its
// value agree.
#include "codec/freq_field.h"

namespace rig {

std::optional<FreqField> read_freq_field(std::string_view field) {
  if (field.size() != kFreqFieldChars) return std::nullopt;
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  FreqField f;
  // Each leading blank becomes a "0", so the text keeps eight digits: "  710000" becomes
  // "00710000", 7.1 MHz.
  f.freqint = std::string(first, '0');
  f.units10hz = 0;
  for (const char c : field.substr(first)) {
    if (c < '0' || c > '9') return std::nullopt;
    f.freqint += c;
    f.units10hz = f.units10hz * 10 + static_cast<std::uint32_t>(c - '0');
  }
  f.mhz = f.units10hz / 100000.0;
  const auto lsd = MAKELSDMSD(f.freqint, static_cast<int>(kFreqFieldChars));
  const auto set = FREQPARM(lsd.view(), static_cast<int>(kFreqFieldChars));
  // PString bytes count from 1, the array from 0. For "00710000" the reversed pairs are
  // "00007100", giving the bytes 00 00 71 00.
  for (std::size_t i = 0; i < f.freqset.size(); ++i) f.freqset[i] = set.byte(i + 1);
  return f;
}

}  // namespace rig
