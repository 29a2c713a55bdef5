/*
 * Steps a frequency through one table of band edges, which must stay in ascending order: each
 * search takes its first match, from the front going up, from the back going down.
 */
#include "sim/bands.h"

#include <algorithm>
#include <array>

namespace rig::sim {
namespace {

constexpr std::array<Band, 12> kBands{{
    {"160m", 180000, 200000},
    {"80m", 350000, 400000},
    {"40m", 700000, 730000},
    {"30m", 1010000, 1015000},
    {"20m", 1400000, 1435000},
    {"17m", 1806800, 1816800},
    {"15m", 2100000, 2145000},
    {"12m", 2489000, 2499000},
    {"10m", 2800000, 2970000},
    {"6m", 5000000, 5400000},
    {"2m", 14400000, 14800000},
    {"70cm", 43000000, 44000000},
}};

constexpr std::uint32_t kGenLow = 10000;     // 0.1 MHz
constexpr std::uint32_t kGenHigh = 2999999;  // 29.99999 MHz
constexpr std::uint32_t kGenStep = 100000;   // 1 MHz

}  // namespace

std::span<const Band> ham_bands() {
  return kBands;
}

std::uint32_t band_up(std::uint32_t f, bool general) {
  // Capped at the top: 2950000 gives 2999999, not 3050000.
  if (general && f <= kGenHigh) return std::min(f + kGenStep, kGenHigh);
  for (const Band& b : kBands)
    if (b.lo > f) return b.lo;
  return kBands.front().lo;
}

std::uint32_t band_down(std::uint32_t f, bool general) {
  // Tested before subtracting, since the unsigned value would wrap: 50000 gives 10000.
  if (general && f <= kGenHigh) return f < kGenLow + kGenStep ? kGenLow : f - kGenStep;
  // A band containing f does not match, so 1425000 in 20m gives 1010000.
  for (auto it = kBands.rbegin(); it != kBands.rend(); ++it)
    if (it->hi < f) return it->lo;
  return kBands.back().lo;
}

}  // namespace rig::sim
