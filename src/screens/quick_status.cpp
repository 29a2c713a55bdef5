#include "screens/quick_status.h"

#include <string>

#include "link/status_record.h"
#include "render/colours.h"
#include "render/fields.h"

namespace rig::screens {

namespace {
constexpr int kBlink = 16;
constexpr int kTxMarkCol = 9, kTxMarkRow = 4;
constexpr int kTxMarkAttr = 0x80 | (4 << 4) | 15;  // blinking white on red
constexpr int kTxBlankAttr = (render::kQuickStatusBg << 4) | render::PFG;
void on_blue(render::Console& con, int fg) {
  con.text_color(fg);
  con.text_background(render::kQuickStatusBg);
}
}  // namespace

void QUICKSTAT(render::Ui& ui, const TRXCGLO& g) {
  namespace rec = link::record;
  render::Console& con = ui.con;
  using render::PFG;
  using render::SFG;
  const STRING86& u = g.UPDATE;
  con.window(1, 1, 20, 5);
  // Before the radio's first answer the record is empty: the labels stand
  // alone, with no value the radio never gave.
  if (u.length() == 0) {
    on_blue(con, PFG);
    con.go_to(3, 2);
    con.write("Freq:          ");
    con.go_to(3, 3);
    con.write("Active:        ");
    con.go_to(3, 4);
    con.write("Mode:          ");
    ui.cells.SCREENWRITE(std::string(1, static_cast<char>(179)), 18, 3, render::SBA);
    con.text_color(render::DFG);
    con.text_background(render::DBG);
    return;
  }

  on_blue(con, PFG);
  con.go_to(3, 2);
  con.write("Freq:");
  on_blue(con, SFG);
  render::PRFREQ(con, u, rec::OPFREQ, 8, 2);

  on_blue(con, PFG);
  con.go_to(3, 3);
  con.write("Active: ");
  on_blue(con, SFG);
  con.go_to(11, 3);
  const bool memory = rec::flag_set(u, rec::flag::MEMR);
  if (memory)
    con.write("MEMORY ");
  else if (!rec::flag_set(u, rec::flag::VFO))
    con.write("VFO A ");
  else
    con.write("VFO B ");
  const bool split = rec::flag_set(u, rec::flag::SPLIT);
  if (split) {
    on_blue(con, SFG + kBlink);
    con.write(static_cast<char>(18));
  } else if (!memory) {
    con.go_to(17, 3);
    con.write(' ');
  }
  // After "MEMORY " the split mark stands on the divider. Put the divider
  // back whenever the mark is not there, or a mark from an earlier cycle
  // would go on saying split is on.
  if (!(split && memory))
    ui.cells.SCREENWRITE(std::string(1, static_cast<char>(179)), 18, 3, render::SBA);

  on_blue(con, PFG);
  con.go_to(3, 4);
  con.write("Mode:          ");
  on_blue(con, SFG);
  render::PRMODE(con, u, rec::active_mode_pos(u), 13, 4);

  on_blue(con, SFG + kBlink);
  con.go_to(16, 4);
  if (rec::flag_set(u, rec::flag::CLAR))
    con.write(std::string_view(" \x1D", 2));
  else
    con.write("  ");

  con.text_color(render::DFG);
  con.text_background(render::DBG);
  if (g.REMOTEPTT) show_remote_transmit(ui.cells, true);
}

void show_remote_transmit(render::CellWriter& cells, bool keyed) {
  cells.SCREENWRITE(keyed ? "TX" : "  ", kTxMarkCol, kTxMarkRow,
                    keyed ? kTxMarkAttr : kTxBlankAttr);
}

}  // namespace rig::screens
