// The entry field of the operator screens: the console's line input at a
// position, over a blanked field.
#pragma once

#include <cstddef>
#include <string>

#include "render/ui.h"

namespace rig::render {

// Writes `width` blanks at (col, row) of the current window in the current
// colours, puts the cursor at (col, row) and reads one line there (echoed,
// Backspace edits, Enter ends; extended keys are ignored). At most `max`
// characters are taken: further keys are not echoed, so typing never runs
// over the box's frame or the unit beside the field. Returns the line without
// the Enter. Throws KeyWaitAbandoned if a key wait gives up.
std::string ENTRYFIELD(Ui& ui, int col, int row, int width, std::size_t max);

}  // namespace rig::render
