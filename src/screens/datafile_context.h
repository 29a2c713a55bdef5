// What the data-file screens need beyond the desk: where the files are
// looked for (and where backups go), the clock that names a backup, and the
// user's own files that the menus offer beside the samples. The controller
// makes one and hands it to the screens it puts in the menu's set.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "datafiles/data_folders.h"
#include "datafiles/memory_backup.h"

namespace rig::screens {

struct DataFileContext {
  datafiles::DataFolders folders;
  datafiles::LocalClock clock = datafiles::system_local_time;
  // --memory-file and --vfo-file: files named by their paths; empty for none.
  std::filesystem::path own_memory_file;
  std::filesystem::path own_vfo_file;
  // For one load of an own file: that file itself, which is not looked for
  // in the folders.
  std::optional<std::filesystem::path> exact_file;

  // The file a load reads: exact_file when it is a regular file (or a link
  // to one), else the name looked up in the folders; none when there is none.
  std::optional<std::filesystem::path> locate(std::string_view name) const {
    if (exact_file) {
      std::error_code ec;
      if (std::filesystem::is_regular_file(*exact_file, ec)) return exact_file;
      return std::nullopt;
    }
    return datafiles::find_in_folders(folders, name);
  }
};

}  // namespace rig::screens
