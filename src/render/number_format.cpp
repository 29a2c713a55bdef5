#include "render/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace rig::render {

namespace {
std::string pad_left(std::string s, int width) {
  width = std::min(width, 255);
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
  return s;
}

// The digits of |v| with `decimals` decimals, halves rounded away from zero
// as the run time rounds (printf would round them to even). printf gives the
// exact binary value to 30 places past the cut, which is enough to tell a
// true half from a near one, and the rounding is done on those digits.
std::string fixed_digits(double v, int decimals) {
  constexpr int kGuard = 30;
  std::string s(400, '\0');
  const int n = std::snprintf(s.data(), s.size(), "%.*f", decimals + kGuard, std::fabs(v));
  s.resize(static_cast<std::size_t>(std::max(n, 0)));
  const std::size_t point = s.find('.');
  const bool up = s[point + 1 + decimals] >= '5';
  s.resize(decimals > 0 ? point + 1 + decimals : point);
  if (up) {
    int i = static_cast<int>(s.size()) - 1;
    for (; i >= 0; --i) {
      if (s[i] == '.') continue;
      if (s[i] != '9') {
        ++s[i];
        break;
      }
      s[i] = '0';
    }
    if (i < 0) s.insert(s.begin(), '1');
  }
  return s;
}
}  // namespace

std::string format_int(long long v, int width) {
  return pad_left(std::to_string(v), width);
}

std::string format_real(double v, int width, int decimals) {
  decimals = std::clamp(decimals, 0, 30);
  if (!std::isfinite(v)) return pad_left(std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf"), width);
  return pad_left((v < 0 ? "-" : "") + fixed_digits(v, decimals), width);
}

}  // namespace rig::render
