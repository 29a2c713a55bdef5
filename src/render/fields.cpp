#include "render/fields.h"

#include <cstdint>
#include <string_view>

#include "codec/freq_forms.h"
#include "render/colours.h"
#include "render/tone_field.h"

namespace rig::render {

namespace {
void colours(Console& con, int fg, int bg) {
  con.text_color(fg);
  con.text_background(bg);
}

constexpr std::string_view kModes[] = {"LSB", "USB", " CW", " AM", " FM", "FSK"};

struct Flag {
  std::string_view set, clear;
};
constexpr Flag kFlags[8] = {
    {"Transmit", "Receive "},   {"Gen Coverage", "Ham Bands"}, {"Inhibited", "Enabled  "},
    {"Active   ", "Inactive "}, {" < B >   ", " < A >   "},    {"Active   ", "Inactive "},
    {"Active   ", "Inactive "}, {"Active   ", "Inactive "},
};
}  // namespace

void PRFREQ(Console& con, const STRING86& UPDATE, int BYTENO, int COL, int ROW) {
  const bool quick_status = COL == 8;
  colours(con, SFG, quick_status ? kQuickStatusBg : DBG);
  con.go_to(COL, ROW);
  // Eight digits, two per byte, in units of 10 Hz, kept in integers.
  const std::string text = mhz_digits(record_freq_at(UPDATE, static_cast<std::size_t>(BYTENO)));
  con.write(std::string(9 - text.size(), ' ') + text);
  if (COL > 8) {
    colours(con, DFG, DBG);
    con.go_to(COL + 10, ROW);
    con.write("MHz.");
  } else {
    con.write(' ');
  }
  colours(con, DFG, DBG);
}

void PRMODE(Console& con, const STRING86& PARAM, int BYTENO, int COL, int ROW) {
  colours(con, SFG, ROW == 4 ? kQuickStatusBg : DBG);
  const int mode = BIN2BCDHEX(PARAM.byte(static_cast<std::size_t>(BYTENO)) & 0x07);
  con.go_to(COL, ROW);
  if (mode < 6) con.write(kModes[mode]);
  colours(con, DFG, DBG);
}

void PRMEM(Console& con, const TRXCGLO& g, int SB, int EB, int SR, int FC, int MC, int TC) {
  if (g.UPDATE.length() != 86) return;
  for (; SB <= EB; SB += 6, ++SR) {
    PRFREQ(con, g.UPDATE, SB, FC, SR);
    PRMODE(con, g.UPDATE, SB + 5, MC, SR);
    PRCTCSS(con, g, g.UPDATE, SB + 4, TC, SR);
  }
}

void PRSTATUSBYTE(Console& con, const TRXCGLO& g) {
  const std::uint8_t flags = g.UPDATE.byte(1);
  colours(con, SFG, DBG);
  for (int bit = 0; bit < 8; ++bit) {
    const bool set = BIN2BCDHEX(static_cast<std::uint8_t>(flags & (1u << bit))) != 0;
    con.go_to(65, 11 + bit);
    con.write(set ? kFlags[bit].set : kFlags[bit].clear);
  }
}

}  // namespace rig::render
