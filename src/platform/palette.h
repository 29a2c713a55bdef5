// How a PC attribute byte looks on a terminal: the sixteen-colour palette on
// terminals that have sixteen colours, eight colours and bold for the bright
// half on those that have eight, and a monochrome rendering (normal, bold,
// reverse, blink) that keeps every text readable where there is no colour.
#pragma once

#include <cstdint>

namespace rig::platform {

enum class ColorMode { colors16, colors8, mono };

// Terminal colour numbers in the ANSI order of setaf/setab (COLOR_BLACK ...).
// Bright colours are these plus 8.
namespace ansi {
constexpr short kBlack = 0, kRed = 1, kGreen = 2, kYellow = 3, kBlue = 4, kMagenta = 5, kCyan = 6,
                kWhite = 7;
}

struct Style {
  short fg = -1;  // terminal colour numbers; -1 in monochrome
  short bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool hidden = false;  // draw a blank instead of the character (text in its own background)
  friend bool operator==(const Style&, const Style&) = default;
};

// The terminal colour of PC colour 0-15 (blue 1 is ANSI 4, brown 6 is ANSI 3).
short pc_to_ansi(int pc_colour);

Style style_for(std::uint8_t attr, ColorMode mode);

}  // namespace rig::platform
