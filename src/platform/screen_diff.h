// The cells that changed between two screens, as runs along each row, so that
// a backend redraws only those.
#pragma once

#include <vector>

#include "platform/screen.h"

namespace rig::platform {

struct CellRun {
  int row;  // 1-based
  int col;  // first cell, 1-based
  int len;
  friend bool operator==(const CellRun&, const CellRun&) = default;
};

// Runs of consecutive changed cells, top to bottom, left to right.
std::vector<CellRun> changed_runs(const Screen& before, const Screen& after);

// Every row whole, for a full redraw.
std::vector<CellRun> all_runs();

}  // namespace rig::platform
