#include "codec/mhz_entry.h"

#include <string>

#include "codec/number.h"

namespace rig {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

constexpr std::uint32_t kUnitsPerMhz = 100000;  // 10 Hz units in a megahertz
constexpr int kWholePlaces = 3;
constexpr int kDecimalPlaces = 5;

// FREQINT as the screen forms it: the text before the first point
// right-aligned in three places (zeros in front, or only its last three
// characters), the decimals after it, all cut to eight characters.
std::string form_freqint(std::string_view s) {
  std::string text(s);
  const std::size_t point = text.find('.');
  const std::size_t whole_len = point == std::string::npos ? text.size() : point;
  if (point != std::string::npos) text.erase(point, 1);
  std::string whole = text.substr(0, whole_len);
  const std::string decimals = text.substr(whole_len);
  if (whole.size() < kWholePlaces)
    whole = MULTSTRING(kWholePlaces - static_cast<int>(whole.size()), '0') + whole;
  else if (whole.size() > kWholePlaces)
    whole = whole.substr(whole.size() - kWholePlaces);
  return (whole + decimals + "00000000").substr(0, 8);
}

// The exact value of a plain decimal text ([+] digits [. digits], at least
// one digit) in units of 10 Hz, decimals past the fifth dropped; none for
// any other text and for values of 1000 MHz and more, which eight digits do
// not hold.
std::optional<std::uint32_t> exact_units(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && s[i] == '+') ++i;
  std::uint32_t whole = 0;
  int digits = 0, significant = 0;
  for (; i < s.size() && is_digit(s[i]); ++i, ++digits) {
    if (whole == 0 && s[i] == '0') continue;
    if (++significant > kWholePlaces) return std::nullopt;
    whole = whole * 10 + static_cast<std::uint32_t>(s[i] - '0');
  }
  std::uint32_t frac = 0;
  int places = 0;
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && is_digit(s[i]); ++i, ++digits)
      if (places < kDecimalPlaces)
        frac = frac * 10 + static_cast<std::uint32_t>(s[i] - '0'), ++places;
  }
  if (digits == 0 || i != s.size()) return std::nullopt;
  for (; places < kDecimalPlaces; ++places) frac *= 10;
  return whole * kUnitsPerMhz + frac;
}

}  // namespace

MhzEntry read_mhz_entry(std::string_view entry) {
  const std::string_view freq_text = entry.substr(0, std::min(entry.size(), kMhzEntryMax));
  MhzEntry e;
  const Number<double> value = text_to_real(freq_text);
  e.freqtune = value.ok() ? value.value : 0.0;

  std::string_view s = freq_text;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);

  const std::string freq_int = form_freqint(s);
  const PString<10> set_bytes = FREQPARM(MAKELSDMSD(freq_int, 8).view(), 8);
  for (std::size_t k = 0; k < e.freqset.size(); ++k) e.freqset[k] = set_bytes.byte(k + 1);
  const std::uint32_t spelled = decode_freqset(e.freqset);

  // The digits count only when they are the value: a plain decimal entry
  // whose exact value, cut to 10 Hz, is what the bytes say.
  if (const auto exact = exact_units(s); exact && *exact == spelled) e.units = spelled;
  return e;
}

std::optional<MhzEntry> accept_mhz_entry(TRXCGLO& g, std::string_view entry,
                                         FrequencyAlarm& alarm) {
  MhzEntry e = read_mhz_entry(entry);
  CHECKFREQ(g, e.freqtune, alarm);
  if (g.FREQERRORFLAG) return std::nullopt;
  if (!e.units) {
    FREQENTRYERROR(g, alarm);
    return std::nullopt;
  }
  return e;
}

}  // namespace rig
