/*
 * Prints parts of a status record through the console, each renderer setting its own colours and
 * cursor position first. PRMEM builds a channel row from PRFREQ, PRMODE and PRCTCSS. The position
 * also picks the background: column 8 in PRFREQ and row 4 in PRMODE mean the quick status, so
 * moving a field there changes its colours.
 */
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
// Indexed by bit number, so the order here is also the order down the screen.
constexpr Flag kFlags[8] = {
    {"Transmit", "Receive "},   {"Gen Coverage", "Ham Bands"}, {"Inhibited", "Enabled  "},
    {"Active   ", "Inactive "}, {" < B >   ", " < A >   "},    {"Active   ", "Inactive "},
    {"Active   ", "Inactive "}, {"Active   ", "Inactive "},
};
}  // namespace

void PRFREQ(Console& con, const STRING86& record, int byte_no, int col, int row) {
  const bool quick_status = col == 8;
  colours(con, SFG, quick_status ? kQuickStatusBg : DBG);
  con.go_to(col, row);
  // Eight digits, two per byte, in units of 10 Hz, kept in integers.
  const std::string text = mhz_digits(record_freq_at(record, static_cast<std::size_t>(byte_no)));
  con.write(std::string(9 - text.size(), ' ') + text);
  if (col > 8) {
    colours(con, DFG, DBG);
    con.go_to(col + 10, row);
    con.write("MHz.");
  } else {
    con.write(' ');
  }
  colours(con, DFG, DBG);
}

void PRMODE(Console& con, const STRING86& record, int byte_no, int col, int row) {
  colours(con, SFG, row == 4 ? kQuickStatusBg : DBG);
  const int mode = BIN2BCDHEX(record.byte(static_cast<std::size_t>(byte_no)) & 0x07);
  con.go_to(col, row);
  // Three bits can hold 6 and 7, but kModes has six entries; the test keeps the index inside it.
  if (mode < 6) con.write(kModes[mode]);
  colours(con, DFG, DBG);
}

void PRMEM(Console& con, const TRXCGLO& g, int first_byte, int last_byte, int first_row,
           int freq_col, int mode_col, int tone_col) {
  // The last channel's mode is byte 86, so a shorter record would show leftover storage.
  if (g.UPDATE.length() != 86) return;
  // From 27 to 86 the records start at 27, 33 and so on to 81, which makes ten rows. In each, four
  // frequency bytes come first, then tone and mode.
  for (int byte = first_byte, row = first_row; byte <= last_byte; byte += 6, ++row) {
    PRFREQ(con, g.UPDATE, byte, freq_col, row);
    PRMODE(con, g.UPDATE, byte + 5, mode_col, row);
    PRCTCSS(con, g, g.UPDATE, byte + 4, tone_col, row);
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
