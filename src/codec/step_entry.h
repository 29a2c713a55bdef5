// The programmed step typed in kHz ("12.34", "5", ".5"), as the step screen
// reads it: four digits in units of 10 Hz (10 kHz, 1 kHz, 100 Hz, 10 Hz),
// formed from the text, decimals past the second dropped, and the two packed
// BCD bytes the step command carries. Four digits hold 0.00 to 99.99 kHz.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rig {

// Characters of an entry that are read; the rest of the line is dropped.
constexpr std::size_t kStepEntryMax = 6;

struct StepEntry {
  // Why the entry cannot be sent (the bytes are then 00 00): it is not digits
  // with at most one point ("abc", "1e1", "-5", "1.2.3"), or it is 100 kHz
  // or more, which four digits cannot carry.
  enum class Fault { None, NotANumber, TooLarge };
  Fault fault = Fault::None;
  // The third and fourth parameter bytes of the step command: the 100 Hz and
  // 10 Hz digits, then the 10 kHz and 1 kHz digits.
  std::array<std::uint8_t, 2> stepset{};
  // The increment those bytes carry, in units of 10 Hz (1234 for 12.34 kHz).
  int units = 0;

  bool ok() const { return fault == Fault::None; }
};

// Reads the first kStepEntryMax characters of `entry`, leading blanks
// dropped; an empty entry is a step of 0.00 kHz. More than two characters
// before the point are taken once their leading zeros are gone ("012.5" is
// 12.5 kHz).
StepEntry read_step_entry(std::string_view entry);

}  // namespace rig
