// Loading the ten memory channels from a memory data file in the controller:
// the listing of the channels as they are read, the channel programming
// sequence memfill sends too, and the pause at the end. Before the first
// command the memories as the radio held them at CAT on are saved in the
// user's data folder; a load whose backup cannot be written sends nothing.
#pragma once

#include <string_view>

#include "screens/datafile_context.h"
#include "screens/desk.h"

namespace rig::screens {

void LOADMEMORIES(Desk& d, const DataFileContext& ctx, std::string_view file_to_use);

}  // namespace rig::screens
