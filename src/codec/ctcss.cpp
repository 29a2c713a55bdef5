/*
 * Searches one table of tones in both directions, code to hertz and tenths of a hertz to code, and
 * reads a typed tone on top of that. Tones are held as whole tenths, so a match is integer
 * equality, not a comparison of doubles. A typed entry is therefore rounded to tenths before
 * ctcss_code is asked.
 */
#include "codec/ctcss.h"

#include <array>
#include <cmath>

#include "codec/number.h"

namespace rig {
namespace {

// A frequency may stand under two codes, 885 at 22 and at 58, so a search by tenths needs high_q
// as well.
constexpr std::array<CtcssTone, 42> kTones{{
    {21, 915, true},   {22, 885, true},   {23, 854, true},   {24, 825, true},   {25, 797, true},
    {26, 770, true},   {27, 747, true},   {28, 719, true},   {29, 670, true},   {30, 2503, false},
    {31, 2418, false}, {32, 2336, false}, {33, 2257, false}, {34, 2181, false}, {35, 2107, false},
    {36, 2035, false}, {37, 1928, false}, {38, 1862, false}, {39, 1799, false}, {40, 1738, false},
    {41, 1679, false}, {42, 1622, false}, {43, 1567, false}, {44, 1514, false}, {45, 1462, false},
    {46, 1413, false}, {47, 1365, false}, {48, 1318, false}, {49, 1273, false}, {50, 1230, false},
    {51, 1188, false}, {52, 1148, false}, {53, 1109, false}, {54, 1072, false}, {55, 1035, false},
    {56, 1000, false}, {57, 948, false},  {58, 885, false},  {59, 825, false},  {60, 770, false},
    {61, 719, false},  {62, 670, false},
}};

constexpr double kMaxTenths = 10000;  // 1000 Hz

}  // namespace

std::span<const CtcssTone> ctcss_tones() {
  return kTones;
}

double ctcss_hz(std::uint8_t code) {
  for (const auto& t : kTones)
    if (t.code == code) return t.tenths / 10.0;
  return 0.0;
}

std::optional<std::uint8_t> ctcss_code(std::uint16_t tenths, bool high_q) {
  for (const auto& t : kTones)
    if (t.tenths == tenths && t.high_q == high_q) return t.code;
  return std::nullopt;
}

ToneEntry read_tone_entry(std::string_view entry) {
  while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
  ToneEntry e;
  e.high_q = !entry.empty() && (entry.front() == 'C' || entry.front() == 'c');
  if (e.high_q) entry.remove_prefix(1);
  const Number<double> value = text_to_real(entry);
  if (!value.ok()) return e;
  e.number = true;
  // "88.46" gives 884.6, rounds to 885 and finds code 58.
  const double tenths = std::round(value.value * 10);
  e.hz = tenths / 10;
  // No tone of the table lies outside these; the test also keeps the cast
  // below in range.
  if (!(tenths > 0) || tenths > kMaxTenths) return e;
  const auto t = static_cast<std::uint16_t>(tenths);
  auto code = ctcss_code(t, e.high_q);
  // The fallback goes one way: "74.7" reaches high-Q code 27, but "C100" gets no tone, as 1000 is
  // only a standard one.
  if (!code && !e.high_q) code = ctcss_code(t, true);
  if (!code) return e;
  for (const auto& tone : kTones)
    if (tone.code == *code) e.tone = tone;
  return e;
}

}  // namespace rig
