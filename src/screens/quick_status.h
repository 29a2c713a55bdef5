// The quick status in the top-left area (columns 2-17, rows 2-4), read from
// UPDATE: frequency, VFO A, VFO B or memory with the split mark after it, the
// mode of what is active, and the clarifier mark. Everything on blue. An
// empty record (no answer from the radio yet) shows the labels alone.
#pragma once

#include "common/trxcglo.h"
#include "render/ui.h"

namespace rig::screens {

// Console writes in the window of columns 1-20, rows 1-5, which it leaves
// selected, with DFG on DBG. The divider at column 18 of row 3 is redrawn
// unless the split mark after "MEMORY " stands on it.
void QUICKSTAT(render::Ui& ui, const TRXCGLO& g);

// The mark that a network client keeps the transmitter keyed (REMOTEPTT):
// "TX" blinking white on red at columns 9-10 of row 4, between "Mode:" and
// the mode; blanks on blue when not. Direct writes, so that it may change
// while any screen is open.
void show_remote_transmit(render::CellWriter& cells, bool keyed);

}  // namespace rig::screens
