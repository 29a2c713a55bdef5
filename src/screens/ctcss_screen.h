// The CTCSS tone screen (menu key "9"): the radio's tones in a list, the
// operator types one, and it is shown in the box. With the tone encoder
// fitted, a tone of the list is also set in the radio (the tone-set
// command); one that is not gets a short alarm and is not sent.
#pragma once

#include "screens/desk.h"

namespace rig::screens {

void CTCSSTONESET(Desk& d);

}  // namespace rig::screens
