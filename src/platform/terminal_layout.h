// Where the 80 x 25 screen goes on a terminal of a given size. The screen
// stands at the top-left corner. A 24-row terminal (the common default) shows
// rows 1-23 as they are and row 25, the legend and the pause prompt, on its
// last row in place of the frame's bottom edge (row 24). Anything smaller
// than 80 x 24 cannot show the screen.
#pragma once

#include <string>

namespace rig::platform {

struct TerminalLayout {
  static constexpr int kMinCols = 80;
  static constexpr int kMinRows = 24;

  int cols = 0;  // terminal size
  int rows = 0;

  bool too_small() const { return cols < kMinCols || rows < kMinRows; }
  // The terminal row (0-based) on which screen row r (1-based) is shown, or -1
  // when it is not shown.
  int term_row(int screen_row) const;
  // The terminal column (0-based) of screen column c (1-based).
  static int term_col(int screen_col) { return screen_col - 1; }
};

// Shown instead of the screen while the terminal is too small.
std::string too_small_message(int cols, int rows);

}  // namespace rig::platform
