// Turning the radio's CAT system on and off, with the state shown in the
// clock and link area (columns 65-78 of row 4) whatever the exchange's
// outcome.
#pragma once

#include "screens/desk.h"

namespace rig::screens {

// "  CAT is  ON  " in CLA, or "  CAT is OFF  " in COA.
void show_cat_state(render::CellWriter& cells, bool on);

// CATSEND(CATON, 86), then "  CAT is  ON  " in CLA.
void TURNCATON(Desk& d);
// CATSEND(CATOFF, 86), then "  CAT is OFF  " in COA.
void TURNCATOFF(Desk& d);

}  // namespace rig::screens
