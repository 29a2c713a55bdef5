// The band-limits table of the set-frequency and band-mode screens: legal
// limits of the amateur bands beside the limits the transmitter works in. For
// the operator only; the frequency test does not read it.
#pragma once

#include "render/ui.h"

namespace rig::render {

// Draws into the work window, which the caller has selected and cleared: the
// three headings on row 5 in the colours current at the call, a single rule
// on screen row 11 (columns 6-75, SBA), the twelve rows 7-18 in RFG on DBG.
// Leaves RFG on DBG.
void PRBANDLIMITS(Ui& ui);

}  // namespace rig::render
