// PC attribute bytes to terminal colours and attributes.
#include "platform/palette.h"

namespace rig::platform {

short pc_to_ansi(int pc_colour) {
  static constexpr short kBase[8] = {ansi::kBlack, ansi::kBlue,    ansi::kGreen,  ansi::kCyan,
                                     ansi::kRed,   ansi::kMagenta, ansi::kYellow, ansi::kWhite};
  return static_cast<short>(kBase[pc_colour & 7] + ((pc_colour & 8) ? 8 : 0));
}

Style style_for(std::uint8_t attr, ColorMode mode) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  const bool blink = (attr & 0x80) != 0;
  Style s;
  switch (mode) {
    case ColorMode::colors16:
      s.fg = pc_to_ansi(fg);
      s.bg = pc_to_ansi(bg);
      s.blink = blink;
      break;
    case ColorMode::colors8:
      s.fg = pc_to_ansi(fg & 7);
      s.bg = pc_to_ansi(bg);
      s.bold = (fg & 8) != 0;
      s.blink = blink;
      break;
    case ColorMode::mono:
      // Any coloured background becomes reverse video, so that the legend
      // (white on blue) and the error text (white on red) stand out as they
      // did; text in its own background colour is blanked, as it was
      // invisible on the PC (the black-on-black blanking of an alarm).
      s.reverse = bg != 0;
      if (fg == bg) {
        s.hidden = true;
      } else {
        s.bold = (fg & 8) != 0;
        s.blink = blink;
      }
      break;
  }
  return s;
}

}  // namespace rig::platform
