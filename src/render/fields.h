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

// The frequency field at BYTENO (four packed BCD bytes, most significant
// first, units of 10 Hz) as MHz, right-aligned in nine cells with five
// decimals (" 14.25000", "145.03075", "  0.55000"), in SFG. In the quick
// status (COL 8) on blue and followed by one blank; at COL above 8 on DBG,
// with "MHz." in DFG at COL + 10 (COL + 9 is not written); otherwise on DBG
// with the blank. Leaves DFG on DBG.
void PRFREQ(Console& con, const STRING86& UPDATE, int BYTENO, int COL, int ROW);

// The mode in the low three bits of byte BYTENO: "LSB", "USB", " CW", " AM",
// " FM", "FSK", nothing for 6 and 7; in SFG, on blue at ROW 4 (the quick
// status) and on DBG elsewhere. Leaves DFG on DBG.
void PRMODE(Console& con, const STRING86& PARAM, int BYTENO, int COL, int ROW);

// Memory-channel rows of g.UPDATE, only when it holds a full 86-byte record:
// for each six-byte record from byte SB while SB <= EB, one row from SR with
// the frequency at column FC, the mode at MC and the tone at TC. The memory
// screen calls PRMEM(con, g, 27, 86, 8, 27, 49, 59). Leaves DFG on DBG.
void PRMEM(Console& con, const TRXCGLO& g, int SB, int EB, int SR, int FC, int MC, int TC);

// The eight flags of byte 1 of g.UPDATE at column 65, rows 11 (bit 0) to 18
// (bit 7), in SFG on DBG, which it leaves set.
void PRSTATUSBYTE(Console& con, const TRXCGLO& g);

}  // namespace rig::render
