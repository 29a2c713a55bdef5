// The programmed step typed in kHz ("12.34", "5", ".5"), as the step screen
// reads it: four digits in units of 10 Hz (10 kHz, 1 kHz, 100 Hz, 10 Hz),
// formed from the text, decimals past the second dropped, and the two packed
// BCD bytes the step command carries. Four digits hold 0.00 to 99.99 kHz.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace rig {

// Characters of an entry that are read; the rest of the line is dropped.
constexpr std::size_t kStepEntryMax = 6;

struct StepEntry {
  // The third and fourth parameter bytes of the step command: the 100 Hz and
  // 10 Hz digits, then the 10 kHz and 1 kHz digits. Pairs that are not
  // digits give 00, as in the frequency forms.
  std::array<std::uint8_t, 2> stepset{};
  // The increment those bytes carry, in units of 10 Hz (1234 for 12.34 kHz).
  int units = 0;
};

// Reads the first kStepEntryMax characters of `entry`, leading blanks
// dropped. More than two characters before the point are taken once their
// leading zeros are gone ("012.5" is 12.5 kHz); an entry that still has more
// (100 kHz and up) cannot be carried by the command: none.
std::optional<StepEntry> read_step_entry(std::string_view entry);

}  // namespace rig
