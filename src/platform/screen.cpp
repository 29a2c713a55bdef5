/*
 * Writes go through put and clear, which count up the generation a backend compares, while text,
 * attrs and dump read back through at, so a range that runs off the screen yields blanks rather
 * than failing.
 */
#include "platform/screen.h"

namespace rig::platform {

void Screen::put(int col, int row, Cell c) {
  if (!on_screen(col, row)) return;
  Cell& dst = cells_[index(col, row)];
  // Rewriting a cell with what it already holds leaves the generation alone; clear, in contrast,
  // counts up even on a blank screen.
  if (dst == c) return;
  dst = c;
  ++generation_;
}

void Screen::clear(Cell fill) {
  for (auto& c : cells_) c = fill;
  ++generation_;
}

std::string Screen::text(int row, int col, int len) const {
  std::string out;
  for (int c = col; c < col + len; ++c) out.push_back(static_cast<char>(at(c, row).ch));
  return out;
}

std::string Screen::attrs(int row, int col, int len) const {
  std::string out;
  for (int c = col; c < col + len; ++c) out.push_back(static_cast<char>(at(c, row).attr));
  return out;
}

namespace {
char plain(std::uint8_t ch) {
  switch (ch) {
    case 179:
    case 186:
      return '|';
    case 196:
    case 205:
      return '-';
    case 201:
    case 187:
    case 200:
    case 188:
    case 204:
    case 185:
    case 209:
    case 207:
    case 199:
    case 182:
    case 197:
    case 198:
      return '+';
    case 16:
      return '>';
    case 17:
      return '<';
    default:
      // Codes without a case fall through to here, so 218 comes out as '?'.
      return (ch >= 32 && ch <= 126) ? static_cast<char>(ch) : '?';
  }
}
}  // namespace

std::string Screen::dump() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) out.push_back(plain(at(c, r).ch));
    out.push_back('\n');
  }
  return out;
}

}  // namespace rig::platform
