#include "render/primitives.h"

#include <string>

#include "render/colours.h"

namespace rig::render {

namespace {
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

void PRFRAME(CellWriter& cells, int LEFTCOL, int RIGHTCOL, int TOPROW, int BOTTOMROW) {
  cells.SCREENWRITE(one(kTL2), LEFTCOL, TOPROW, SBA);
  cells.SCREENWRITE(one(kTR2), RIGHTCOL, TOPROW, SBA);
  cells.SCREENWRITE(one(kBL2), LEFTCOL, BOTTOMROW, SBA);
  cells.SCREENWRITE(one(kBR2), RIGHTCOL, BOTTOMROW, SBA);
  for (int r = TOPROW + 1; r <= BOTTOMROW - 1; ++r) {
    cells.SCREENWRITE(one(kV2), LEFTCOL, r, SBA);
    cells.SCREENWRITE(one(kV2), RIGHTCOL, r, SBA);
  }
  const int HORIZLENGTH = RIGHTCOL - LEFTCOL - 1;
  for (int c = LEFTCOL + 1; c <= LEFTCOL + HORIZLENGTH; ++c) {
    cells.SCREENWRITE(one(kH2), c, TOPROW, SBA);
    cells.SCREENWRITE(one(kH2), c, BOTTOMROW, SBA);
  }
}

void PRLINES(CellWriter& cells, std::string_view DIR, int X, int X1, int Y, int Y1, int FG,
             int /*BG*/, int CH) {
  const std::string glyph = one(static_cast<std::uint8_t>(CH));
  if (DIR == "H") {
    for (int c = X; c <= X1; ++c) cells.SCREENWRITE(glyph, c, Y, FG);
  } else if (DIR == "V") {
    for (int r = Y; r <= Y1; ++r) cells.SCREENWRITE(glyph, X, r, FG);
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

void PRMESSAGE(Console& con, std::string_view MSTRING, int TC) {
  if (MSTRING.size() > 86) MSTRING = MSTRING.substr(0, 86);
  con.text_color(DFG);
  con.text_background(DBG);
  con.go_to(41 - static_cast<int>(MSTRING.size()) / 2, TC);
  con.write(MSTRING);
}

void ERRORALARM(Ui& ui, std::string_view ERRORSTR, int COL, int ROW) {
  if (ERRORSTR.size() > 86) ERRORSTR = ERRORSTR.substr(0, 86);
  ui.con.text_color(EFG);
  ui.con.text_background(EBG);
  if (COL != 0) {
    ERRORALARM_AT(ui.cells, ui.sound(), ERRORSTR, COL, ROW);
  } else {
    ui.con.text_color(DFG);
    ui.con.text_background(DBG);
    ui.con.clear();
    ui.con.text_color(EFG);
    ui.con.text_background(EBG);
    ui.con.go_to(41 - static_cast<int>(ERRORSTR.size()) / 2, ROW);
    ui.con.write(ERRORSTR);
  }
  ui.con.text_color(DFG);
  ui.con.text_background(DBG);
}

}  // namespace rig::render
