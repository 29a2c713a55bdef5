#include "render/tone_field.h"

#include "codec/ctcss.h"
#include "render/colours.h"

namespace rig::render {

void PRCTCSS(Console& con, const TRXCGLO& g, const STRING86& PARAM, int BYTENO, int COL, int ROW) {
  const double CTCSS = ctcss_hz(PARAM.byte(static_cast<std::size_t>(BYTENO)));
  con.text_color(SFG);
  con.text_background(DBG);
  con.go_to(COL, ROW);
  if (g.station.TONEENC) {
    con.write_real(CTCSS, 3, 1);
    con.text_color(DFG);
    con.text_background(DBG);
    con.go_to(COL + 7, ROW);
    con.write("Hz.");
  } else {
    con.write("   None   ");
  }
  con.text_color(DFG);
  con.text_background(DBG);
}

}  // namespace rig::render
