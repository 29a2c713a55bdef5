#include "screens/cat_state.h"

#include "common/cat_frames.h"
#include "common/messages.h"
#include "render/colours.h"

namespace rig::screens {

void TURNCATON(Desk& d) {
  link::CATSEND(d.cat, link::cmd::CATON);
  d.ui.cells.SCREENWRITE(msg::CAT_ON, 65, 4, render::CLA);
}

void TURNCATOFF(Desk& d) {
  link::CATSEND(d.cat, link::cmd::CATOFF);
  d.ui.cells.SCREENWRITE(msg::CAT_OFF, 65, 4, render::COA);
}

}  // namespace rig::screens
