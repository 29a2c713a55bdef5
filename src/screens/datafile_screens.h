// The data-file screens in the main menu's screen set: F1 (memory files) and
// F2 (VFO files). The controller puts them in, so that the menu and the other
// screens know nothing of the data files.
#pragma once

#include "screens/datafile_context.h"
#include "screens/main_menu.h"

namespace rig::screens {

void add_datafile_screens(ScreenSet& set, const DataFileContext& ctx);

}  // namespace rig::screens
