/*
 * Both switches send their command first and draw the state without looking at the exchange's
 * result; the two texts share the same cells, so either replaces the other.
 */
#include "screens/cat_state.h"

#include "common/cat_frames.h"
#include "common/messages.h"
#include "render/colours.h"

namespace rig::screens {

void show_cat_state(render::CellWriter& cells, bool on) {
  if (on)
    cells.SCREENWRITE(msg::CAT_ON, 65, 4, render::CLA);
  else
    cells.SCREENWRITE(msg::CAT_OFF, 65, 4, render::COA);
}

void TURNCATON(Desk& d) {
  link::CATSEND(d.cat, link::cmd::CATON);
  show_cat_state(d.ui.cells, true);
}

void TURNCATOFF(Desk& d) {
  link::CATSEND(d.cat, link::cmd::CATOFF);
  show_cat_state(d.ui.cells, false);
}

}  // namespace rig::screens
