// The program's own model of the DOS text console, drawing into a cell screen:
// a current window, a cursor inside it, the current text attribute, and the
// console's writes and line input. Positions are window-relative and 1-based;
// the cursor is mirrored into the Screen in absolute coordinates so that the
// terminal shows it. Direct cell writes (CellWriter) never touch any of this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/scheduler.h"
#include "platform/screen.h"

namespace rig::render {

// Absolute screen columns and rows of a console window, inclusive.
struct Window {
  int x1 = 1, y1 = 1, x2 = platform::Screen::kCols, y2 = platform::Screen::kRows;
  int width() const { return x2 - x1 + 1; }
  int height() const { return y2 - y1 + 1; }
  friend bool operator==(const Window&, const Window&) = default;
};

// Thrown by a key wait that ends with no key waiting. The real event loop
// waits for ever (or throws StopRequested); only a virtual-time test with no
// keys left gets here, and it then fails instead of hanging.
class KeyWaitAbandoned : public std::exception {
 public:
  const char* what() const noexcept override { return "no key arrived"; }
};

// Waits through the scheduler until a key is waiting; does not read it.
void wait_for_key(platform::Keyboard& keys, platform::Scheduler& sched);

class Console {
 public:
  // Starts as the console does at start-up: the whole screen as window,
  // cursor at (1, 1), light grey on black.
  explicit Console(platform::Screen& screen);

  // --- window -------------------------------------------------------------
  // Selects the window at absolute columns x1-x2, rows y1-y2 and puts the
  // cursor at its top left. A window that does not fit the screen, or whose
  // corners are the wrong way round, is ignored.
  void window(int x1, int y1, int x2, int y2);
  const Window& current_window() const { return win_; }

  // --- colours ------------------------------------------------------------
  // Text colour c mod 16; 16 and up also sets blinking. Background c mod 8.
  void text_color(int c);
  void text_background(int c);
  // The attribute byte that console text is written in.
  std::uint8_t attr() const { return attr_; }

  // --- cursor -------------------------------------------------------------
  // Moves the cursor to (col, row) of the window; a position outside the
  // window is ignored and the cursor stays where it was.
  void go_to(int col, int row);
  int col() const { return cx_; }  // window-relative
  int row() const { return cy_; }

  // --- clearing -----------------------------------------------------------
  // Blanks the window in the current attribute, cursor to (1, 1).
  void clear();
  // Blanks from the cursor to the window's right edge; the cursor stays.
  void clear_eol();

  // --- writing ------------------------------------------------------------
  // Writes at the cursor in the current attribute, advancing it. After the
  // window's last column the cursor goes to column 1 of the next row; below
  // the last row the window scrolls up by one (the new row blank in the
  // current attribute). CR goes to column 1, LF down one row, BS left one
  // column (not past column 1), BEL is dropped; every other byte, control
  // codes included, is drawn as its code page 437 glyph.
  void write(std::string_view s);
  void write(char c);
  // write(s) then CR LF.
  void writeln(std::string_view s = {});
  // Integer right-aligned in at least `width` cells.
  void write_int(long long v, int width = 0);
  // Fixed point with `decimals` decimals, right-aligned in at least `width`.
  void write_real(double v, int width, int decimals);

  // --- line input ---------------------------------------------------------
  // Reads a line: printable keys (32-255) are echoed at the cursor in the
  // current attribute, up to `max` of them (further keys are dropped);
  // Backspace (8, or 127 as terminals send it) takes back the last one and
  // blanks its cell; Enter (13)
  // ends the line and moves the cursor to column 1 of the next row, as the
  // console's echo of the line end does. Other control bytes are ignored, and
  // extended keys (NUL and a scan code) are read whole and ignored. Waits for
  // every key through sched; throws KeyWaitAbandoned if a wait gives up.
  // Returns the text without the Enter.
  std::string readln(platform::Keyboard& keys, platform::Scheduler& sched,
                     std::size_t max = kLineMax);
  static constexpr std::size_t kLineMax = 127;  // the DOS console's line buffer

 private:
  void put_glyph(std::uint8_t ch);
  void line_feed();
  void scroll_up();
  void sync_cursor();

  platform::Screen& screen_;
  Window win_;
  int cx_ = 1, cy_ = 1;
  std::uint8_t attr_ = 0x07;
};

}  // namespace rig::render
