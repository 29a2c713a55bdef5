// Putting the data-file screens in the menu's set.
#include "screens/datafile_screens.h"

#include "screens/datafile_menus.h"

namespace rig::screens {

void add_datafile_screens(ScreenSet& set, const DataFileContext& ctx) {
  set.set(ScreenId::MemFile, [ctx](Desk& d) { SELECTMEMFILE(d, ctx); });
  set.set(ScreenId::VfoFile, [ctx](Desk& d) { SELECTVFOFILE(d, ctx); });
}

}  // namespace rig::screens
