#include "codec/freq_forms.h"

#include <algorithm>

#include "codec/number.h"

namespace rig {
namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr std::string_view kDecDigits = "0123456789";
constexpr std::size_t kMultMax = 255;

// Pascal's Copy(s, p, 2): two characters from position p (1-based), fewer
// at the end, none past it.
std::string_view pair_at(std::string_view s, int p) {
  if (p < 1 || static_cast<std::size_t>(p) > s.size()) return {};
  return s.substr(static_cast<std::size_t>(p) - 1, 2);
}

}  // namespace

std::string MULTSTRING(int mult, char ch) {
  if (mult <= 0) return {};
  return std::string(std::min(static_cast<std::size_t>(mult), kMultMax), ch);
}

PString<10> MAKELSDMSD(std::string_view freqint, int n) {
  PString<10> out;
  // Positions past the end contribute nothing, so start at the string's end.
  int p = std::min(n, static_cast<int>(freqint.size()));
  for (; p >= 1; --p) {
    if (p % 2 == 0) continue;
    for (char c : pair_at(freqint, p)) out.push_back(c);
  }
  return out;
}

PString<10> FREQPARM(std::string_view lsdfreq, int n) {
  PString<10> out;
  // Every byte after the tenth would be cut anyway.
  const int last = std::min(n, static_cast<int>(2 * PString<10>::kMax));
  for (int p = 1; p <= last; p += 2) {
    // A negative pair ("-7") wraps into a byte above 99, as the original
    // byte-sized parameter did; TRANSLATE gives 00 for it.
    const auto value = text_to_integer(pair_at(lsdfreq, p));
    out.push_back(TRANSLATE(static_cast<std::uint8_t>(value.value)));
  }
  return out;
}

char TRANSLATE(std::uint8_t bcdin) {
  if (bcdin > 99) return 0;
  return static_cast<char>(bcdin + 6 * (bcdin / 10));
}

std::int16_t BIN2BCDHEX(std::uint8_t binin) {
  const unsigned hi = binin >> 4, lo = binin & 0x0F;
  // A nibble past the decimal digit table leaves no number to read.
  if (hi >= kDecDigits.size() || lo >= kDecDigits.size()) return 0;
  return static_cast<std::int16_t>(hi * 10 + lo);
}

std::string hex_pair(std::uint8_t hi) {
  return {kHexDigits[hi / 16], kHexDigits[hi % 16]};
}

std::string mhz_digits(std::uint32_t units10hz) {
  const std::string frac = std::to_string(units10hz % 100000);
  return std::to_string(units10hz / 100000) + "." + std::string(5 - frac.size(), '0') + frac;
}

std::uint32_t decode_record_freq(std::span<const std::uint8_t, 4> field) {
  std::uint32_t v = 0;
  for (std::uint8_t b : field) v = v * 100 + static_cast<std::uint32_t>(BIN2BCDHEX(b));
  return v;
}

FreqBytes encode_record_freq(std::uint32_t units10hz) {
  FreqBytes out{};
  std::uint32_t v = units10hz % kFreqDigitsLimit;
  for (int i = 3; i >= 0; --i) {
    out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(TRANSLATE(v % 100));
    v /= 100;
  }
  return out;
}

std::uint32_t decode_freqset(std::span<const std::uint8_t, 4> set) {
  const FreqBytes msb_first{set[3], set[2], set[1], set[0]};
  return decode_record_freq(msb_first);
}

FreqBytes encode_freqset(std::uint32_t units10hz) {
  const FreqBytes r = encode_record_freq(units10hz);
  return {r[3], r[2], r[1], r[0]};
}

}  // namespace rig
