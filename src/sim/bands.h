// The bands the radio's band keys step through.
#pragma once

#include <cstdint>
#include <span>

namespace rig::sim {

struct Band {
  const char* name;
  std::uint32_t lo, hi;  // units of 10 Hz
};

// 160 m to 70 cm, lowest first.
std::span<const Band> ham_bands();

// Band up and down. On ham bands (and above 30 MHz in general coverage) the
// frequency goes to the lower edge of the next band, wrapping round at the
// ends; in general coverage below 30 MHz it moves by 1 MHz within 0.1 to
// 29.99999 MHz.
std::uint32_t band_up(std::uint32_t f, bool general);
std::uint32_t band_down(std::uint32_t f, bool general);

}  // namespace rig::sim
