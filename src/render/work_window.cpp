/*
 * Selects the console windows and colours that later writes depend on; open_screen combines them
 * into the start of a screen.
 */
#include "render/work_window.h"

#include "render/colours.h"
#include "render/primitives.h"

namespace rig::render {

void top_window(Console& con) {
  con.window(1, 1, 80, 5);
}

void work_window(Console& con) {
  con.window(2, 6, 79, 23);
}

void colours(Console& con, int fg) {
  con.text_color(fg);
  con.text_background(DBG);
}

void open_screen(Console& con, std::string_view name) {
  colours(con, DFG);
  // PRMESSAGE writes in the current window, so this must come before it.
  top_window(con);
  PRMESSAGE(con, name, 4);
  work_window(con);
  con.clear();
}

}  // namespace rig::render
