// The radio's CTCSS tone codes, as its status record reports them: codes 21
// to 29 are the high-Q tones, 30 to 62 the standard ones; any other code is
// no tone. Within each group the frequency falls as the code rises.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace rig {

struct CtcssTone {
  std::uint8_t code;
  std::uint16_t tenths;  // tone frequency in tenths of a hertz
  bool high_q;
};

std::span<const CtcssTone> ctcss_tones();

// The tone of a code in Hz; 0.0 for a code outside the table.
double ctcss_hz(std::uint8_t code);

// The code of a tone given in tenths of a hertz, within its group.
std::optional<std::uint8_t> ctcss_code(std::uint16_t tenths, bool high_q);

// An operator's entry as the tone screen takes it: a value in Hz ("88.5";
// leading blanks skipped), with a leading "C" (or "c") for a high-Q tone
// ("C88.5"). The value is read to the tenth of a hertz the radio's tones
// are given in ("123.04" is 123.0), and that rounded value is the one
// judged, so that what the screen shows is what was looked up.
struct ToneEntry {
  bool number = false;  // what follows the "C", if any, reads as a number
  bool high_q = false;  // typed with the "C"
  double hz = 0;        // the value to a tenth of a hertz; 0 when not a number
  // The tone of the table it names. Without the "C" the standard tone is
  // chosen, or the high-Q one where only that exists (74.7, 79.7, 85.4,
  // 91.5).
  std::optional<CtcssTone> tone;
};
ToneEntry read_tone_entry(std::string_view entry);

}  // namespace rig
