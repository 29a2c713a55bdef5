/*
 * The colours set here stay in force afterwards, and run_entry_screen's pointer relies on that.
 */
#include "screens/layout.h"

#include "render/work_window.h"

namespace rig::screens {

void write_text(render::Console& con, const Text& t, int row) {
  render::colours(con, t.fg);
  con.go_to(t.col, row);
  con.write(t.text);
}

}  // namespace rig::screens
