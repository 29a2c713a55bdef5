/*
 * Draws the fixed lines of the screen. Later cells replace earlier ones, so the order is frame,
 * rule, dividers: drawn earlier, the dividers would lose their joints.
 */
#include "screens/main_frame.h"

#include <string>

#include "common/messages.h"
#include "render/colours.h"
#include "render/primitives.h"

namespace rig::screens {

void PRDIVIDERS(render::CellWriter& cells) {
  for (int col : {18, 63}) {
    // In code page 437, 209 is a double line with a stem down and 207 one with a stem up, joining
    // the bar to rows 1 and 5.
    cells.SCREENWRITE(std::string(1, static_cast<char>(209)), col, 1, render::SBA);
    render::PRLINES(cells, "V", col, 0, 2, 4, render::SBA, render::DBG, 179);
    cells.SCREENWRITE(std::string(1, static_cast<char>(207)), col, 5, render::SBA);
  }
}

void PRFRAMEEDGES(render::CellWriter& cells) {
  render::PRFRAME(cells, 1, 80, 1, 24);
  render::PRRULE(cells);
  PRDIVIDERS(cells);
}

void MAINFRAME(render::Ui& ui) {
  ui.con.clear();
  render::PRFRAME(ui.cells, 1, 80, 1, 24);
  render::PRFKEYS(ui.cells);
  render::PRMESSAGE(ui.con, msg::TITLE, 2);
  render::PRMESSAGE(ui.con, msg::CREDIT, 3);
  render::PRMESSAGE(ui.con, "Main Menu", 4);
  render::PRRULE(ui.cells);
  PRDIVIDERS(ui.cells);
}

}  // namespace rig::screens
