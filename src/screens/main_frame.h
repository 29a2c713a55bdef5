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

}  // namespace rig::screens
