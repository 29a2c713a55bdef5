/*
 * Two scanners walk the text by hand, so that a misfit can be reported by its position. The
 * integer one builds its value digit by digit. The real one only checks the shape and leaves the
 * conversion to from_chars. Both end in fail() on bad text, which gives value 0.
 */
#include "codec/number.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <string>

namespace rig {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Position counted from 1, as the error code reports it.
int pos1(std::size_t i) {
  return static_cast<int>(i) + 1;
}

std::size_t skip_blanks(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  return i;
}

// The position is at least 1, so a failure cannot look like code 0. It may lie one past the end:
// "-" alone fails at 2.
template <class T>
Number<T> fail(std::size_t at) {
  return Number<T>{0, pos1(at)};
}

}  // namespace

Number<std::int32_t> text_to_integer(std::string_view t) {
  std::size_t i = skip_blanks(t);
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  if (i == t.size() || !is_digit(t[i])) return fail<std::int32_t>(i);

  // Accumulate as a negative number so that the lowest value fits.
  std::int64_t acc = 0;
  // The negative side reaches one further: "-2147483648" reads, while "2147483648" fails at its
  // tenth digit. Testing after each digit also keeps the 64-bit sum from overflowing.
  const std::int64_t limit = negative ? std::int64_t{std::numeric_limits<std::int32_t>::min()}
                                      : -std::int64_t{std::numeric_limits<std::int32_t>::max()};
  for (; i < t.size(); ++i) {
    if (!is_digit(t[i])) return fail<std::int32_t>(i);
    acc = acc * 10 - (t[i] - '0');
    if (acc < limit) return fail<std::int32_t>(i);
  }
  return {static_cast<std::int32_t>(negative ? acc : -acc), 0};
}

Number<double> text_to_real(std::string_view t) {
  std::size_t i = skip_blanks(t);
  const std::size_t start = i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  const std::size_t mantissa = i;
  std::size_t digits = 0;
  while (i < t.size() && is_digit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && is_digit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return fail<double>(i);
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (i == t.size() || !is_digit(t[i])) return fail<double>(i);
    while (i < t.size() && is_digit(t[i])) ++i;
  }
  if (i != t.size()) return fail<double>(i);

  // from_chars takes no '+' and is independent of the locale.
  const std::size_t from = (t[start] == '+') ? mantissa : start;
  double v = 0;
  auto [end, ec] = std::from_chars(t.data() + from, t.data() + t.size(), v);
  // A well-formed number can still be out of a double's range, as "1E999" is; the error then
  // points at the number's start, since no single character is wrong.
  if (ec != std::errc{} || end != t.data() + t.size()) return fail<double>(start);
  return {v, 0};
}

}  // namespace rig
