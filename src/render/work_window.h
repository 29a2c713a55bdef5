// The two console windows every operator screen draws in, and how a screen
// opens: its name in the title band, then the work window cleared.
#pragma once

#include <string_view>

#include "render/console.h"

namespace rig::render {

// Columns 1-80, rows 1-5: the title band's row 4 carries the screen's name.
void top_window(Console& con);
// Columns 2-79, rows 6-23, inside the frame: work-window (c, r) is screen
// (c + 1, r + 5).
void work_window(Console& con);

// Text colour fg on DBG.
void colours(Console& con, int fg);

// DFG on DBG, the top window, PRMESSAGE(name, 4); then the work window,
// cleared. Leaves the work window selected and DFG on DBG.
void open_screen(Console& con, std::string_view name);

}  // namespace rig::render
