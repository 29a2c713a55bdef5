// Cell-by-cell comparison of two screens.
#include "platform/screen_diff.h"

namespace rig::platform {

std::vector<CellRun> changed_runs(const Screen& before, const Screen& after) {
  std::vector<CellRun> runs;
  for (int r = 1; r <= Screen::kRows; ++r) {
    int c = 1;
    while (c <= Screen::kCols) {
      if (before.at(c, r) == after.at(c, r)) {
        ++c;
        continue;
      }
      // With columns 3 to 5 changed, start is 3, the inner loop stops at c = 6 and the run is {r,
      // 3, 3}. Column 80 ends a run at the latest, so none spans two rows.
      int start = c;
      while (c <= Screen::kCols && !(before.at(c, r) == after.at(c, r))) ++c;
      runs.push_back({r, start, c - start});
    }
  }
  return runs;
}

std::vector<CellRun> all_runs() {
  std::vector<CellRun> runs;
  for (int r = 1; r <= Screen::kRows; ++r) runs.push_back({r, 1, Screen::kCols});
  return runs;
}

}  // namespace rig::platform
