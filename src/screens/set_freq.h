// The set-frequency screen (menu key "2"): the operator types the operating
// frequency in MHz beside the band-limits table; an accepted entry selects
// VFO A and tunes it there, a rejected one gets the frequency alarm in the
// box and sends nothing.
#pragma once

#include "screens/desk.h"

namespace rig::screens {

void SETFREQ(Desk& d);

}  // namespace rig::screens
