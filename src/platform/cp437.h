// Code page 437 as the PC's character generator drew it: every byte 0-255 has
// a glyph, the control range included (16 is a right-pointing triangle, 24 an
// up arrow). Here are its Unicode forms and the plain fallbacks for a terminal
// whose locale cannot show them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rig::platform {

// The Unicode character drawn for a code page 437 byte. 0 is drawn as a blank.
char32_t cp437_to_unicode(std::uint8_t ch);

// The code page 437 byte whose glyph is u, for keys typed as Unicode text.
// Only the printable range 32-255 is searched: a key never means a control glyph.
std::optional<std::uint8_t> unicode_to_cp437(char32_t u);

// Text for the screen, whose cells hold code page 437 bytes: each well-formed
// UTF-8 character of two to four bytes (a path, a file written on this system)
// becomes the byte of its glyph, or '?' where code page 437 has none. ASCII
// and bytes that are not well-formed UTF-8 (a DOS file's own code page 437
// text) stay as they are, one cell each.
std::string utf8_to_cp437(std::string_view text);

// Line and symbol characters that curses can draw in any locale through its
// alternate character set (falling back to ASCII itself where the terminal
// has none). Double and single lines both become curses' single lines.
enum class Acs : std::uint8_t {
  none,
  hline,
  vline,
  ulcorner,
  urcorner,
  llcorner,
  lrcorner,
  ltee,
  rtee,
  ttee,
  btee,
  plus,
  rarrow,
  larrow,
  uarrow,
  darrow,
  ckboard,
  block,
  bullet,
  diamond,
  degree,
  plminus,
  lequal,
  gequal,
  pi,
};

struct Fallback {
  char ascii;  // always a printable ASCII character
  Acs acs;     // preferred where curses' line drawing is available
};

// How to show a code page 437 byte where the locale is not UTF-8.
Fallback cp437_fallback(std::uint8_t ch);

}  // namespace rig::platform
