// The fixed screen drawn once at start-up: the frame, the legend, the title
// band with title, version line and first screen name, the rule of row 5 and
// the two dividers of the top area.
#pragma once

#include "render/ui.h"

namespace rig::screens {

// Called with the whole screen as console window.
void MAINFRAME(render::Ui& ui);

// The dividers at columns 18 and 63 of rows 1-5 (209, three 179, 207), in
// SBA; drawn after the rule, whose cells they replace. The status screen
// draws them too.
void PRDIVIDERS(render::CellWriter& cells);

// The frame, the rule and the dividers as the fixed screen has them. The
// status screen joins its own lines into the frame (tees at column 52 of
// rows 5 and 24, at columns 1 and 80 of row 13), outside the work window
// that the menu clears; the menu draws the plain edges back each cycle.
// Cells that have not changed cost nothing on the terminal.
void PRFRAMEEDGES(render::CellWriter& cells);

}  // namespace rig::screens
