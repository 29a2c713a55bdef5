/*
 * Translates between protocol words and the radio's codes, record flags and entry text. The mode
 * lookups share one table, indexed by the mode's value, and the VFO to transmit on follows from
 * the one in use. Text that cannot be read gives an empty optional or false.
 */
#include "rigctl/radio_terms.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace rig::rigctl {

namespace {

namespace rec = link::record;

// In the order of the mode byte's low bits, with the width each is received
// with on a radio without optional filters: the SSB filter for SSB, CW and
// FSK, the AM and FM filters for theirs.
struct ModeTerm {
  std::string_view name;
  int passband;
};
constexpr std::array<ModeTerm, 6> kModes = {{
    {"LSB", 2400},
    {"USB", 2400},
    {"CW", 2400},
    {"AM", 6000},
    {"FM", 15000},
    {"RTTY", 2400},
}};

// std::toupper is undefined for negative values other than EOF, so each char goes through unsigned
// char first.
bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::string_view mode_name(rec::Mode m) {
  const auto i = static_cast<std::size_t>(m);
  // A mode value past the six rows gives an empty name instead of a read outside the table.
  return i < kModes.size() ? kModes[i].name : std::string_view();
}

// The row found is added to the LSB code: "cw" matches row 2 and gives 12h.
std::optional<std::uint8_t> mode_code_of(std::string_view name) {
  for (std::size_t i = 0; i < kModes.size(); ++i)
    if (same_letters(name, kModes[i].name)) return static_cast<std::uint8_t>(link::mode::LSB + i);
  return std::nullopt;
}

int normal_passband(rec::Mode m) {
  const auto i = static_cast<std::size_t>(m);
  return i < kModes.size() ? kModes[i].passband : 0;
}

link::Vfo vfo_in_use(const STRING86& record) {
  if (rec::flag_set(record, rec::flag::MEMR)) return link::Vfo::MEMORY;
  return rec::flag_set(record, rec::flag::VFO) ? link::Vfo::B : link::Vfo::A;
}

link::Vfo transmit_vfo(const STRING86& record) {
  switch (vfo_in_use(record)) {
    case link::Vfo::A:
      return link::Vfo::B;
    case link::Vfo::B:
      return link::Vfo::A;
    case link::Vfo::MEMORY:
      break;
  }
  // In memory mode the VFO flag still tells which VFO is selected.
  return rec::flag_set(record, rec::flag::VFO) ? link::Vfo::B : link::Vfo::A;
}

int block_position(link::Vfo v) {
  // Memory has no position of its own here and gets VFO A's, so callers choose A or B first.
  return v == link::Vfo::B ? rec::VFOB : rec::VFOA;
}

std::string_view vfo_name(link::Vfo v) {
  switch (v) {
    case link::Vfo::A:
      return "VFOA";
    case link::Vfo::B:
      return "VFOB";
    case link::Vfo::MEMORY:
      return "MEM";
  }
  return "VFOA";
}

bool read_vfo(std::string_view s, std::optional<link::Vfo>& out, bool memory_allowed) {
  if (same_letters(s, "VFOA") || same_letters(s, "Main")) {
    out = link::Vfo::A;
  } else if (same_letters(s, "VFOB") || same_letters(s, "Sub")) {
    out = link::Vfo::B;
  } else if (memory_allowed && same_letters(s, "MEM")) {
    out = link::Vfo::MEMORY;
  } else if (same_letters(s, "currVFO")) {
    // Empty with a true result means that no particular VFO was named; an unknown word returns
    // false and leaves out as it was.
    out.reset();
  } else {
    return false;
  }
  return true;
}

std::optional<long> whole_number(std::string_view s) {
  long v = 0;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // std::from_chars takes a minus sign but no plus, so the plus is stepped over.
  if (first != last && *first == '+') ++first;
  auto [p, ec] = std::from_chars(first, last, v);
  // The whole text must be used: "12x" stops early, "+" has no digits and a value too large for
  // long sets ec; each gives none.
  if (ec != std::errc{} || p != last || first == last) return std::nullopt;
  return v;
}

std::optional<std::string> mhz_entry_of_hz(std::string_view text) {
  double hz = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), hz);
  if (ec != std::errc{} || p != text.data() + text.size()) return std::nullopt;
  // std::from_chars also reads "inf" and "nan"; they and out-of-range values must go before
  // llround, whose result would be unspecified.
  if (!std::isfinite(hz) || hz < 0 || hz >= 1e10) return std::nullopt;
  // Whole hertz first, so that 7074999.9999999 is 7075000; then the 10 Hz
  // digits, the hertz below them dropped as the screen drops a sixth decimal.
  const auto units = static_cast<std::uint64_t>(std::llround(hz)) / 10;
  // A unit is 10 Hz, so 100000 of them make 1 MHz: 7005000 Hz is 700500 units, the remainder 500
  // is padded to "00500", and the entry is "7.00500".
  std::string decimals = std::to_string(units % 100000);
  decimals.insert(0, 5 - decimals.size(), '0');
  return std::to_string(units / 100000) + "." + decimals;
}

}  // namespace rig::rigctl
