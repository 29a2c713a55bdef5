/*
 * Paints the fixed parts of a screen and its messages by two routes. Cell writes carry position
 * and attribute in each call, while console writes rely on the colours and cursor set just before
 * them, so there the order of calls counts. ERRORALARM chooses between the routes by its column.
 */
#include "render/primitives.h"

#include <string>

#include "render/colours.h"

namespace rig::render {

namespace {
// The test keeps a negative n from turning into a huge unsigned length in the std::string
// constructor.
std::string run(int n, std::uint8_t ch) {
  return n > 0 ? std::string(n, static_cast<char>(ch)) : "";
}
std::string one(std::uint8_t ch) {
  return std::string(1, static_cast<char>(ch));
}

// Code page 437 box-drawing codes.
constexpr std::uint8_t kV2 = 186, kH2 = 205, kTL2 = 201, kTR2 = 187, kBL2 = 200, kBR2 = 188;
constexpr std::uint8_t kLTee2 = 204, kRTee2 = 185;
}  // namespace

// The loops stop one cell short of the corners, so none is overwritten: PRFRAME(1, 80, 1, 24)
// draws its sides on rows 2 to 23.
void PRFRAME(CellWriter& cells, int left_col, int right_col, int top_row, int bottom_row) {
  cells.SCREENWRITE(one(kTL2), left_col, top_row, SBA);
  cells.SCREENWRITE(one(kTR2), right_col, top_row, SBA);
  cells.SCREENWRITE(one(kBL2), left_col, bottom_row, SBA);
  cells.SCREENWRITE(one(kBR2), right_col, bottom_row, SBA);
  for (int r = top_row + 1; r <= bottom_row - 1; ++r) {
    cells.SCREENWRITE(one(kV2), left_col, r, SBA);
    cells.SCREENWRITE(one(kV2), right_col, r, SBA);
  }
  // For columns 1 and 80 this is 78, so the loop covers columns 2 to 79.
  const int inner_width = right_col - left_col - 1;
  for (int c = left_col + 1; c <= left_col + inner_width; ++c) {
    cells.SCREENWRITE(one(kH2), c, top_row, SBA);
    cells.SCREENWRITE(one(kH2), c, bottom_row, SBA);
  }
}

// Both ends of a range are drawn; "H" ignores y1 and "V" ignores x1. Only the low byte of ch is
// used.
void PRLINES(CellWriter& cells, std::string_view dir, int x, int x1, int y, int y1, int fg,
             int /*bg*/, int ch) {
  const std::string glyph = one(static_cast<std::uint8_t>(ch));
  if (dir == "H") {
    for (int c = x; c <= x1; ++c) cells.SCREENWRITE(glyph, c, y, fg);
  } else if (dir == "V") {
    for (int r = y; r <= y1; ++r) cells.SCREENWRITE(glyph, x, r, fg);
  }
}

void PRRULE(CellWriter& cells) {
  cells.SCREENWRITE(one(kLTee2) + run(78, kH2) + one(kRTee2), 1, 5, SBA);
}

void PRBOX(CellWriter& cells) {
  cells.SCREENWRITE(one(kTL2) + run(17, kH2) + one(kTR2), 57, 7, SBA);
  cells.SCREENWRITE(one(kV2), 57, 8, SBA);
  cells.SCREENWRITE(one(kV2), 75, 8, SBA);
  cells.SCREENWRITE(one(kBL2) + run(17, kH2) + one(kBR2), 57, 9, SBA);
}

void PRFKEYS(CellWriter& cells) {
  // Arrows of code page 437.
  const std::string up_down = one(18), up = one(24), down = one(25), right = one(26),
                    left_right = one(29);
  // A label must end before the next one's column: the first takes columns 1 to 8 and the second
  // starts at 10. The last fills columns 75 to 80.
  const struct {
    int col;
    std::string text;
  } labels[] = {
      {1, "1 DF" + right + "Mem"},
      {10, "2 DF" + right + "VFO"},
      {19, "3 " + down + "Band"},
      {27, "4 " + up + "Band"},
      {35, "5 Splt" + up_down},
      {43, "6 Clar" + left_right},
      {51, "7 M" + right + "VFO"},
      {59, "8 VFO" + right + "M"},
      {67, "9 Swap*"},
      {75, "0 Exit"},
  };
  for (const auto& l : labels) cells.SCREENWRITE(l.text, l.col, 25, FKA);
}

void PRMESSAGE(Console& con, std::string_view message, int row) {
  if (message.size() > 86) message = message.substr(0, 86);
  con.text_color(DFG);
  con.text_background(DBG);
  // The halving drops the remainder: 17 characters start at 41 - 8 = 33 and end at 49.
  con.go_to(41 - static_cast<int>(message.size()) / 2, row);
  con.write(message);
}

void ERRORALARM(Ui& ui, std::string_view message, int col, int row) {
  if (message.size() > 86) message = message.substr(0, 86);
  ui.con.text_color(EFG);
  ui.con.text_background(EBG);
  if (col != 0) {
    // This path takes its attribute from ERRORALARM_AT, not from the colours set above, and
    // returns only after the warble and the wait.
    ERRORALARM_AT(ui.cells, ui.sound(), message, col, row);
  } else {
    // The normal colours come first so that the window is not cleared to the alarm's background.
    ui.con.text_color(DFG);
    ui.con.text_background(DBG);
    ui.con.clear();
    ui.con.text_color(EFG);
    ui.con.text_background(EBG);
    ui.con.go_to(41 - static_cast<int>(message.size()) / 2, row);
    ui.con.write(message);
  }
  ui.con.text_color(DFG);
  ui.con.text_background(DBG);
}

}  // namespace rig::render
