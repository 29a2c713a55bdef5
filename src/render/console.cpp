/*
 * Turns window-relative writes into cells of the Screen. Printed text goes through write(char),
 * which either moves the cursor or hands the byte to put_glyph; that wraps through line_feed,
 * which scrolls once the last row is reached. cx_ and cy_ are the cursor that counts and the
 * Screen holds a copy, so the public methods that move them finish with sync_cursor. The private
 * helpers leave that call to their callers.
 */
#include "render/console.h"

#include "render/number_format.h"

namespace rig::render {

void wait_for_key(platform::Keyboard& keys, platform::Scheduler& sched) {
  if (keys.key_waiting()) return;
  // A false return alone does not prove that no key came, so the queue is looked at once more
  // before the wait counts as abandoned.
  if (!sched.wait_until([&] { return keys.key_waiting(); }) && !keys.key_waiting())
    throw KeyWaitAbandoned{};
}

Console::Console(platform::Screen& screen) : screen_(screen) {
  sync_cursor();
}

void Console::window(int x1, int y1, int x2, int y2) {
  using S = platform::Screen;
  if (x1 < 1 || y1 < 1 || x2 > S::kCols || y2 > S::kRows || x1 > x2 || y1 > y2) return;
  win_ = Window{x1, y1, x2, y2};
  cx_ = cy_ = 1;
  sync_cursor();
}

void Console::text_color(int c) {
  // The added 16 brings negative colours into range: -1 gives 15. EFG, 31, gives colour 15 with
  // blinking.
  const int colour = ((c % 16) + 16) % 16;
  const bool blink = c >= 16;
  // Only the background bits are kept, so a colour below 16 also ends earlier blinking.
  attr_ = static_cast<std::uint8_t>((attr_ & 0x70) | colour | (blink ? 0x80 : 0));
}

void Console::text_background(int c) {
  const int bg = ((c % 8) + 8) % 8;
  // Colour and blink bits stay: background 1 turns 0x07 into 0x17.
  attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | (bg << 4));
}

void Console::go_to(int col, int row) {
  if (col < 1 || row < 1 || col > win_.width() || row > win_.height()) return;
  cx_ = col;
  cy_ = row;
  sync_cursor();
}

void Console::clear() {
  const platform::Cell blank{' ', attr_};
  for (int r = win_.y1; r <= win_.y2; ++r)
    for (int c = win_.x1; c <= win_.x2; ++c) screen_.put(c, r, blank);
  cx_ = cy_ = 1;
  sync_cursor();
}

void Console::clear_eol() {
  const platform::Cell blank{' ', attr_};
  const int r = win_.y1 + cy_ - 1;
  for (int c = win_.x1 + cx_ - 1; c <= win_.x2; ++c) screen_.put(c, r, blank);
}

void Console::scroll_up() {
  // Rows are copied from the top down, so that each is read before it is overwritten; the other
  // way round, the bottom row would fill the window.
  for (int r = win_.y1; r < win_.y2; ++r)
    for (int c = win_.x1; c <= win_.x2; ++c) screen_.put(c, r, screen_.at(c, r + 1));
  const platform::Cell blank{' ', attr_};
  for (int c = win_.x1; c <= win_.x2; ++c) screen_.put(c, win_.y2, blank);
}

void Console::line_feed() {
  if (cy_ < win_.height())
    ++cy_;
  else
    scroll_up();
}

void Console::put_glyph(std::uint8_t ch) {
  screen_.put(win_.x1 + cx_ - 1, win_.y1 + cy_ - 1, platform::Cell{ch, attr_});
  // The wrap comes as soon as the last column is filled, so a glyph in the window's bottom right
  // cell scrolls it at once.
  if (++cx_ > win_.width()) {
    cx_ = 1;
    line_feed();
  }
}

void Console::write(char c) {
  const auto ch = static_cast<std::uint8_t>(c);
  switch (ch) {
    case 7:
      break;
    case 8:
      if (cx_ > 1) --cx_;
      break;
    case 10:
      line_feed();
      break;
    case 13:
      cx_ = 1;
      break;
    default:
      put_glyph(ch);
  }
  sync_cursor();
}

void Console::write(std::string_view s) {
  for (char c : s) write(c);
}

void Console::writeln(std::string_view s) {
  write(s);
  write('\r');
  write('\n');
}

void Console::write_int(long long v, int width) {
  write(format_int(v, width));
}

void Console::write_real(double v, int width, int decimals) {
  write(format_real(v, width, decimals));
}

std::string Console::readln(platform::Keyboard& keys, platform::Scheduler& sched, std::size_t max) {
  std::string line;
  for (;;) {
    wait_for_key(keys, sched);
    const std::uint8_t k = keys.read_key();
    if (k == 0) {  // extended key: its scan code follows and is dropped too
      // The scan code may arrive after its NUL; left queued, it could be taken for typed text.
      wait_for_key(keys, sched);
      keys.read_key();
    } else if (k == 27 && keys.key_waiting()) {
      // ESC with a key already behind it is an Alt key as terminals send it
      // (Alt+5 is ESC, "5"): dropped whole like the extended keys, so that
      // it types nothing into the field.
      if (keys.read_key() == 0) {
        wait_for_key(keys, sched);
        keys.read_key();
      }
    } else if (k == 13) {
      writeln();
      return line;
    } else if (k == 8 || k == 127) {
      // With nothing typed, Backspace must not eat into the prompt before the field.
      if (line.empty()) continue;
      line.pop_back();
      // Step back one cell, onto the previous row if the echo had wrapped.
      if (cx_ > 1) {
        --cx_;
      } else if (cy_ > 1) {
        cx_ = win_.width();
        --cy_;
      }
      // Put directly, since put_glyph would move the cursor on again.
      screen_.put(win_.x1 + cx_ - 1, win_.y1 + cy_ - 1, platform::Cell{' ', attr_});
      sync_cursor();
    } else if (k >= 32 && line.size() < max) {
      line.push_back(static_cast<char>(k));
      put_glyph(k);
      sync_cursor();
    }
  }
}

void Console::sync_cursor() {
  screen_.set_cursor(win_.x1 + cx_ - 1, win_.y1 + cy_ - 1);
}

}  // namespace rig::render
