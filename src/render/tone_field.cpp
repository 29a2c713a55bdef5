/*
 * Turns a tone byte of the status record into console text, with the station's encoder setting
 * deciding whether the tone or "None" is shown.
 */
#include "render/tone_field.h"

#include "codec/ctcss.h"
#include "render/colours.h"

namespace rig::render {

void PRCTCSS(Console& con, const TRXCGLO& g, const STRING86& record, int byte_no, int col,
             int row) {
  const double hz = ctcss_hz(record.byte(static_cast<std::size_t>(byte_no)));
  con.text_color(SFG);
  con.text_background(DBG);
  con.go_to(col, row);
  if (g.station.TONEENC) {
    con.write_real(hz, 3, 1);
    con.text_color(DFG);
    con.text_background(DBG);
    con.go_to(col + 7, row);
    con.write("Hz.");
  } else {
    // Ten characters reach col + 9, the last cell of "Hz.", so they cover whatever the other
    // branch wrote.
    con.write("   None   ");
  }
  con.text_color(DFG);
  con.text_background(DBG);
}

}  // namespace rig::render
