// The programmed step screen (menu keys "3" and "4"): the operator types an
// increment in kHz; the screen selects VFO A and steps it down (DOWNFLAG) or
// up by that much.
#pragma once

#include "screens/desk.h"

namespace rig::screens {

void PROGSTEP(Desk& d);

}  // namespace rig::screens
