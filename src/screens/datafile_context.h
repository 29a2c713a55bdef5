// What the data-file screens need beyond the desk: where the files are
// looked for (and where backups go), and the clock that names a backup. The
// controller makes one and hands it to the screens it puts in the menu's set.
#pragma once

#include "datafiles/data_folders.h"
#include "datafiles/memory_backup.h"

namespace rig::screens {

struct DataFileContext {
  datafiles::DataFolders folders;
  datafiles::LocalClock clock = datafiles::system_local_time;
};

}  // namespace rig::screens
