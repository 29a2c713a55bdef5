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

// The tone an operator's entry names, as the tone screen takes it: the value
// in Hz ("88.5"; leading blanks skipped), with a leading "C" (or "c") for a
// high-Q tone ("C88.5"). Without the "C" the standard tone is chosen, or the
// high-Q one where only that exists (74.7, 79.7, 85.4, 91.5). None when the
// entry names no tone of the table.
std::optional<CtcssTone> named_tone(std::string_view entry);

}  // namespace rig
