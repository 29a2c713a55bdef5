// Row mapping of the screen onto 24- and 25-row terminals.
#include "platform/terminal_layout.h"

#include "platform/screen.h"

namespace rig::platform {

int TerminalLayout::term_row(int screen_row) const {
  if (too_small() || screen_row < 1 || screen_row > Screen::kRows) return -1;
  if (rows >= Screen::kRows) return screen_row - 1;
  // 24 rows: the frame's bottom edge gives way to the legend row.
  if (screen_row == Screen::kRows) return rows - 1;
  if (screen_row == Screen::kRows - 1) return -1;
  return screen_row - 1;
}

std::string too_small_message(int cols, int rows) {
  return "Terminal too small: " + std::to_string(TerminalLayout::kMinCols) + "x" +
         std::to_string(TerminalLayout::kMinRows) + " needed, have " + std::to_string(cols) + "x" +
         std::to_string(rows);
}

}  // namespace rig::platform
