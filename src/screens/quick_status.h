// The quick status in the top-left area (columns 2-17, rows 2-4), read from
// UPDATE: frequency, VFO A, VFO B or memory with the split mark after it, the
// mode of what is active, and the clarifier mark. Everything on blue.
#pragma once

#include "common/trxcglo.h"
#include "render/console.h"

namespace rig::screens {

// Leaves the console window at columns 1-20, rows 1-5, and DFG on DBG.
void QUICKSTAT(render::Console& con, const TRXCGLO& g);

}  // namespace rig::screens
