// The renderers that turn fields of the radio's status record into text at a
// console position (current window, 1-based): a frequency, a mode, the rows
// of the memory channels, the eight status flags. Byte positions count from
// 1; bytes past the record's length read what its storage holds, as the
// record's readers always have.
#pragma once

#include "common/pstring.h"
#include "common/trxcglo.h"
#include "render/console.h"

namespace rig::render {

// The frequency field at byte_no (four packed BCD bytes, most significant
// first, units of 10 Hz) as MHz, right-aligned in nine cells with five
// decimals (" 14.25000", "145.03075", "  0.55000"), in SFG. In the quick
// status (col 8) on blue and followed by one blank; at col above 8 on DBG,
// with "MHz." in DFG at col + 10 (col + 9 is not written); otherwise on DBG
// with the blank. Leaves DFG on DBG.
void PRFREQ(Console& con, const STRING86& record, int byte_no, int col, int row);

// The mode in the low three bits of byte byte_no: "LSB", "USB", " CW", " AM",
// " FM", "FSK", nothing for 6 and 7; in SFG, on blue at row 4 (the quick
// status) and on DBG elsewhere. Leaves DFG on DBG.
void PRMODE(Console& con, const STRING86& record, int byte_no, int col, int row);

// Memory-channel rows of g.UPDATE, only when it holds a full 86-byte record:
// for each six-byte record from byte first_byte while it starts at or before
// last_byte, one row from first_row down, with the frequency at column
// freq_col, the mode at mode_col and the tone at tone_col. The memory
// screen calls PRMEM(con, g, 27, 86, 8, 27, 49, 59). Leaves DFG on DBG.
void PRMEM(Console& con, const TRXCGLO& g, int first_byte, int last_byte, int first_row,
           int freq_col, int mode_col, int tone_col);

// The eight flags of byte 1 of g.UPDATE at column 65, rows 11 (bit 0) to 18
// (bit 7), in SFG on DBG, which it leaves set.
void PRSTATUSBYTE(Console& con, const TRXCGLO& g);

}  // namespace rig::render
