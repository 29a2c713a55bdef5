// The text screen as a value: 80 x 25 cells of a code page 437 character and a
// PC attribute byte (bits 0-3 foreground, 4-6 background, 7 blink). Everything
// the program shows is written here; a terminal backend draws it, and tests
// read it back cell by cell.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rig::platform {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class Screen {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;

  Screen() { clear(); }

  // 1-based column and row, as the screen's users count them. Positions off
  // the screen read as a blank and are not written.
  static bool on_screen(int col, int row) {
    return col >= 1 && col <= kCols && row >= 1 && row <= kRows;
  }
  Cell at(int col, int row) const { return on_screen(col, row) ? cells_[index(col, row)] : Cell{}; }
  void put(int col, int row, Cell c);
  void clear(Cell fill = Cell{' ', 0x07});

  // Where the console's cursor stands (1-based), and whether it is shown; the
  // backend puts the terminal's cursor there.
  void set_cursor(int col, int row) {
    if (col != cur_col_ || row != cur_row_) ++generation_;
    cur_col_ = col;
    cur_row_ = row;
  }
  int cursor_col() const { return cur_col_; }
  int cursor_row() const { return cur_row_; }

  // Bumped by every change; a backend compares it to skip work.
  std::uint64_t generation() const { return generation_; }

  // The characters of one row from col, len cells, as raw bytes.
  std::string text(int row, int col = 1, int len = kCols) const;
  // The attributes of the same range, one byte per cell.
  std::string attrs(int row, int col = 1, int len = kCols) const;
  // The whole screen as 25 lines of text, characters below 32 and above 126
  // shown as '?' unless they are one of the box-drawing codes, which are
  // drawn with plain ASCII (for readable test failures).
  std::string dump() const;

 private:
  static int index(int col, int row) { return (row - 1) * kCols + (col - 1); }
  std::array<Cell, kCols * kRows> cells_{};
  std::uint64_t generation_ = 0;
  int cur_col_ = 1;
  int cur_row_ = 1;
};

}  // namespace rig::platform
