// Outside text (a path, a value from the command line or a file) as a message
// or a screen shows it: control characters and other bytes that a terminal
// might act on are escaped, so that what is shown is what was there and can
// do nothing to the terminal.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace rig::platform {

// Printable ASCII and well-formed UTF-8 of printable characters as they are,
// a backslash as "\\", every other byte (control characters, C1 controls,
// broken UTF-8) as "\xNN"; a text longer than max_bytes is cut there and ends
// in "...".
std::string printable(std::string_view text, std::size_t max_bytes = 1024);

// Outside text as a screen's cells show it: printable(), then its UTF-8 in
// code page 437 (utf8_to_cp437: '?' for what the code page lacks), one cell
// a character, so that widths and cuts count cells.
std::string printable_cells(std::string_view text, std::size_t max_bytes = 1024);

// A path as printable() shows it, its bytes as the system holds them.
inline std::string printable_path(const std::filesystem::path& path) {
  return printable(path.native());
}

// Fits text into width columns by cutting out its middle, marked "...": the
// start and the end (where device names and file names tell themselves apart)
// stay. Text that fits is unchanged.
std::string shorten_middle(std::string_view text, std::size_t width);

}  // namespace rig::platform
