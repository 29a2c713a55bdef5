// ANSI rendering of direct cell writes.
#include "loader/ansi_cells.h"

#include "platform/palette.h"

namespace rig::loader {

std::string sgr_for(int attr) {
  if (attr == 0) return "\x1b[0m";
  const int fg = platform::pc_to_ansi(attr & 0x0F);
  const int bg = platform::pc_to_ansi((attr >> 4) & 0x07);
  std::string s = "\x1b[0";
  if (attr & 0x80) s += ";5";
  // An fg of 12 gives 90 + 12 - 8 = 94, a bright colour.
  s += ";" + std::to_string(fg < 8 ? 30 + fg : 90 + fg - 8);
  s += ";" + std::to_string(40 + bg);
  return s + "m";
}

void AnsiCellWriter::SCREENWRITE(std::string_view s, int col, int row, int attr) {
  constexpr int kCols = 80;
  if (s.empty() || col < 1 || col > kCols || row < 1) return;
  // From column 78 three characters fit, so the text cannot wrap.
  s = s.substr(0, static_cast<std::size_t>(kCols - col + 1));
  std::string text;
  // One '?' per byte keeps control codes from moving the cursor.
  for (char c : s) text += (c >= 32 && c < 127) ? c : '?';
  // The literals are split because \x takes in every hex digit that follows, which would swallow
  // the 7 or 8.
  std::fprintf(out_,
               "\x1b"
               "7\x1b[%d;%dH%s%s\x1b[0m\x1b"
               "8",
               row, col, sgr_for(attr).c_str(), text.c_str());
  std::fflush(out_);
}

}  // namespace rig::loader
