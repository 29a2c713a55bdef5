// Time as the whole program sees it: microseconds on one monotonic axis that a
// scheduler owns. Nothing else asks the system for the time.
#pragma once

#include <chrono>
#include <cstdint>

namespace rig::platform {

using Duration = std::chrono::microseconds;
// Point on the scheduler's axis, counted from the scheduler's own start.
using Instant = std::chrono::microseconds;

constexpr Duration ms(std::int64_t n) {
  return std::chrono::milliseconds(n);
}

// Milliseconds with fractions, for traces and reports.
inline double to_ms(Duration d) {
  return static_cast<double>(d.count()) / 1000.0;
}

}  // namespace rig::platform
