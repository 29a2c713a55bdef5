// Numbers as the console writes them: right-aligned in a field of at least the
// given width, never cut when they need more. Pure functions, so that the
// line-mode loader can format its progress line the same way.
#pragma once

#include <string>

namespace rig::render {

// Decimal integer, "-" in front when negative: format_int(7, 3) is "  7".
std::string format_int(long long v, int width = 0);

// Fixed point with `decimals` digits after the point, halves rounded away
// from zero:
// format_real(7.1, 10, 5) is "   7.10000", format_real(131.8, 3, 1) is
// "131.8". Decimals are taken as 0 to 30; widths above 255 as 255.
std::string format_real(double v, int width, int decimals);

}  // namespace rig::render
