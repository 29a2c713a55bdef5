// A text the screen tables place: at a work-window column of the row the
// table says, in a colour on DBG.
#pragma once

#include <string_view>

#include "render/console.h"

namespace rig::screens {

struct Text {
  std::string_view text;
  int col = 0;
  int fg = 0;
};

// The text at (t.col, row) in t.fg on DBG.
void write_text(render::Console& con, const Text& t, int row);

}  // namespace rig::screens
