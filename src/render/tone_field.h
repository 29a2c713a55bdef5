// The CTCSS tone of a frequency block of the status record, as the status
// screen and the memory rows show it.
#pragma once

#include "common/pstring.h"
#include "common/trxcglo.h"
#include "render/console.h"

namespace rig::render {

// The tone code at byte byte_no of record, at (col, row). With
// g.station.TONEENC: the tone in Hz in at least three cells with one decimal
// in SFG on DBG ("67.0", "131.8"; 0.0 for a code outside the table) and
// "Hz." in DFG at col + 7. Without the encoder: "   None   " in SFG on DBG
// for every code. Leaves DFG on DBG.
void PRCTCSS(Console& con, const TRXCGLO& g, const STRING86& record, int byte_no, int col, int row);

}  // namespace rig::render
