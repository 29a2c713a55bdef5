/*
 * Paints the radio's status in two coordinate systems: ruled lines go through the cell writer in
 * whole-screen positions, texts and values through the console, relative to its current window.
 * STATUSUPDATE draws the labels whatever has arrived and fills in a group of values only when the
 * record is long enough to hold it. CHECKSTATUS runs the exchange first, so that the drawing finds
 * the new record in the shared state, then waits for a key.
 */
#include "screens/status_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "codec/freq_forms.h"
#include "common/cat_frames.h"
#include "link/status_record.h"
#include "render/colours.h"
#include "render/fields.h"
#include "render/hex_dump.h"
#include "render/keys.h"
#include "render/primitives.h"
#include "render/tone_field.h"
#include "screens/main_frame.h"

namespace rig::screens {

namespace {

using render::DBG;
using render::DFG;
using render::PFG;
using render::SBA;
using render::SFG;

void colours(render::Console& con, int fg) {
  con.text_color(fg);
  con.text_background(DBG);
}
void at(render::Console& con, int col, int row, std::string_view s) {
  con.go_to(col, row);
  con.write(s);
}
std::string glyph(int code, int n = 1) {
  return std::string(n, static_cast<char>(code));
}

// Each label is padded to 12 characters, so written at column 53 it ends at column 64 whatever its
// wording.
constexpr std::array<std::string_view, 8> kFlagLabels = {
    "PTT:        ", "Ham/Gen:    ", "Transmit:   ", "Split:      ",
    "VFO:        ", "Mem Recall: ", "Clarifier:  ", "Cat System: ",
};

// Frequency, tone and mode of one frequency block at work-window row `row`.
void block_row(render::Console& con, const TRXCGLO& g, const STRING86& p, int pos, int row) {
  namespace rec = link::record;
  // pos is the block's first byte in the record; tone and mode sit at fixed distances from it, so
  // VFO, clarifier and memory blocks can share this code.
  render::PRFREQ(con, p, pos, 13, row);
  render::PRCTCSS(con, g, p, pos + rec::kToneOffset, 39, row);
  render::PRMODE(con, p, pos + rec::kModeOffset, 31, row);
}

}  // namespace

void STATUSUPDATE(render::Ui& ui, const TRXCGLO& g, const STRING86& status) {
  namespace rec = link::record;
  render::Console& con = ui.con;
  render::CellWriter& cells = ui.cells;
  // The length comes from g.UPDATE but most values from status, so both must be the same record.
  const std::size_t len = g.UPDATE.length();

  render::PRFRAME(cells, 1, 80, 1, 24);
  colours(con, DFG);
  con.window(1, 1, 80, 5);
  render::PRMESSAGE(con, "Status Update Screen", 4);
  at(con, 3, 2, "LSD        MSD ");
  render::WHATWASTHAT(con, g.INST, 3, 3);
  render::WHATWASTHAT(con, g.ECHO, 3, 4);

  // Console rows now count from screen row 6: "VFO A" at row 3 lands on screen row 8, between the
  // rules on 7 and 9.
  con.window(2, 6, 79, 23);
  con.clear();
  render::PRRULE(cells);
  PRDIVIDERS(cells);
  for (int row : {7, 9, 11}) render::PRLINES(cells, "H", 3, 50, row, 0, SBA, DBG, 196);
  cells.SCREENWRITE(glyph(199), 1, 13, SBA);
  render::PRLINES(cells, "H", 2, 79, 13, 0, SBA, DBG, 196);
  cells.SCREENWRITE(glyph(182), 80, 13, SBA);
  cells.SCREENWRITE(glyph(209), 52, 5, SBA);
  render::PRLINES(cells, "V", 52, 0, 6, 12, SBA, DBG, 179);
  // Written after the horizontal rule, whose cell it replaces with a crossing; the vertical line
  // leaves row 13 out for it.
  cells.SCREENWRITE(glyph(197), 52, 13, SBA);
  render::PRLINES(cells, "V", 52, 0, 14, 23, SBA, DBG, 179);
  cells.SCREENWRITE(glyph(207), 52, 24, SBA);
  render::PRLINES(cells, "H", 54, 78, 15, 0, SBA, DBG, 196);

  colours(con, DFG);
  at(con, 3, 1, "Function");
  at(con, 16, 1, "Frequency");
  at(con, 31, 1, "Mode");
  at(con, 42, 1, "Tone");
  colours(con, PFG);
  at(con, 2, 7, "Clarifier");
  at(con, 4, 3, "VFO A");
  at(con, 4, 5, "VFO B");

  if (len >= 26) {
    block_row(con, g, status, rec::VFOA, 3);
    block_row(con, g, status, rec::VFOB, 5);
    block_row(con, g, status, rec::CLAR, 7);
  }

  colours(con, PFG);
  at(con, 56, 1, "Operating Frequency");
  colours(con, DFG);
  render::PRBOX(cells);
  // 7 + 10 + 8 cells fill window columns 53 to 77, screen columns 54 to 78, the same span as the
  // rule on row 15.
  at(con, 53, 5, glyph(205, 7) + " Selected " + glyph(205, 8));
  colours(con, PFG);
  at(con, 54, 6, "Mode");
  at(con, 63, 6, "Tone");
  at(con, 71, 6, "Memory");
  // Before the radio's first answer (or after one cut short) the box and
  // the flags stay empty: no value the radio never gave.
  if (len >= 5) render::PRFREQ(con, status, rec::OPFREQ, 59, 3);

  if (len >= 8) {
    render::PRCTCSS(con, g, status, rec::OPTONE, 60, 7);
    render::PRMODE(con, status, rec::OPMODE, 55, 7);
    colours(con, SFG);
    at(con, 73, 7, "0");
    con.write_int(BIN2BCDHEX(status.byte(rec::CHANNEL)));
    colours(con, DFG);
  }

  colours(con, PFG);
  for (int n = 0; n < rec::kChannels; ++n) {
    at(con, 2, 9 + n, "Memory 0");
    con.write_int(n);
  }
  // The memory blocks come only with a full record; after a shorter one their labels stand without
  // values.
  if (len == 86)
    for (int n = 0; n < rec::kChannels; ++n) block_row(con, g, status, rec::mem_block(n), 9 + n);

  at(con, 54, 9, "Status Byte Information");
  colours(con, PFG);
  for (int i = 0; i < 8; ++i) at(con, 53, 11 + i, kFlagLabels[static_cast<std::size_t>(i)]);
  if (len >= 1) render::PRSTATUSBYTE(con, g);
}

void CHECKSTATUS(Desk& d, const STRING5& command) {
  link::CATSEND(d.cat, link::with_full_record("STATUS", command));
  STATUSUPDATE(d.ui, d.g, d.g.UPDATE);
  render::PAUSE(d.ui);
  render::PRFKEYS(d.ui.cells);
}

}  // namespace rig::screens
