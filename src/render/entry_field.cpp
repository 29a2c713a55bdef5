/*
 * Blanks a field with spaces, then returns the cursor to its start for readln's echo.
 */
#include "render/entry_field.h"

namespace rig::render {

std::string ENTRYFIELD(Ui& ui, int col, int row, int width, std::size_t max) {
  ui.con.go_to(col, row);
  ui.con.write(std::string(static_cast<std::size_t>(width > 0 ? width : 0), ' '));
  ui.con.go_to(col, row);
  return ui.con.readln(ui.keys, ui.sched, max);
}

}  // namespace rig::render
