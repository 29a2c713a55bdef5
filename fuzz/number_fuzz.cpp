// Text to number, the data files' frequency-field rule and the operator's
// MHz entry, on any text. Checks each against an independent reading: a
// number read is the one the C library reads from the same text; a field
// accepted is eight characters of blanks then digits whose value, tested
// bytes and sent bytes all name one frequency; an entry sent is sent as the
// frequency its text says, to the last 10 Hz kept.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "codec/freq_field.h"
#include "codec/freq_forms.h"
#include "codec/mhz_entry.h"
#include "codec/number.h"

using namespace rig;

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

std::string_view without_blanks(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  return t;
}

void check_integer(std::string_view text) {
  const auto n = text_to_integer(text);
  if (!n.ok()) {
    check(n.value == 0 && n.code >= 1);
    return;
  }
  std::string_view t = without_blanks(text);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  check(ec == std::errc{} && end == t.data() + t.size() && v == n.value);
}

void check_real(std::string_view text) {
  const auto n = text_to_real(text);
  if (!n.ok()) {
    check(n.value == 0 && n.code >= 1);
    return;
  }
  const std::string t(without_blanks(text));
  // strtod reads "inf", "nan" and hexadecimal too; the grammar reads none.
  for (char c : t)
    check((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E');
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  check(end == t.c_str() + t.size());
  check(std::isfinite(n.value) && v == n.value);
}

void check_field(std::string_view text) {
  const auto f = read_freq_field(text);
  if (!f) return;
  check(text.size() == kFreqFieldChars);
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  check(i < text.size());
  std::uint32_t units = 0;
  for (; i < text.size(); ++i) {
    check(text[i] >= '0' && text[i] <= '9');
    units = units * 10 + static_cast<std::uint32_t>(text[i] - '0');
  }
  check(f->units10hz == units);
  check(f->freqint.size() == 8);
  // What the coverage test is given, what the radio is sent: one frequency.
  const auto tested = text_to_real(text);
  check(tested.ok() && tested.value == static_cast<double>(units));
  check(f->mhz == static_cast<double>(units) / 100000.0);
  check(decode_freqset(f->freqset) == units);
  check(f->freqset == encode_freqset(units));
}

void check_entry(std::string_view text) {
  const MhzEntry e = read_mhz_entry(text);
  if (!e.units) return;
  check(*e.units <= 99999999);
  check(decode_freqset(e.freqset) == *e.units);
  // The digits sent say the value tested, decimals past the fifth dropped.
  const double sent_mhz = static_cast<double>(*e.units) / 100000.0;
  check(e.freqtune >= sent_mhz - 1e-9 && e.freqtune < sent_mhz + 1e-5 + 1e-9);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_integer(text);
  check_real(text);
  check_field(text);
  // The same text as the first eight characters of a data-file line.
  check_field(text.substr(0, kFreqFieldChars));
  check_entry(text);
  return 0;
}
