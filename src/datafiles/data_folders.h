// Where both programs look for their data files, in this order: the current
// directory; the user's data folder ($XDG_DATA_HOME/rigdesk, by default
// ~/.local/share/rigdesk); the data folder installed with the programs,
// share/rigdesk beside the bin folder that holds the running program. The
// build copies the sample files into build/share/rigdesk, so a program run
// from build/bin finds them the same way as an installed one, and nothing is
// ever looked up in the source tree. Backups of the radio's memories go into
// the user's data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rig::datafiles {

struct DataFolders {
  std::filesystem::path current = ".";
  std::optional<std::filesystem::path> user;       // none without XDG_DATA_HOME and a home
  std::optional<std::filesystem::path> installed;  // none when the program's path is unknown

  // The folders in lookup order.
  std::vector<std::filesystem::path> search_order() const;
  // "., /home/ann/.local/share/rigdesk, /usr/share/rigdesk", for messages.
  std::string describe() const;
  // Where backups of the memories are written: the user's folder's backups/.
  std::optional<std::filesystem::path> backups() const;
};

// From the values given: XDG_DATA_HOME and HOME (nullptr for unset; a relative
// XDG_DATA_HOME counts as unset, as the XDG base directory rules say) and the
// running program's path.
DataFolders data_folders(const char* xdg_data_home, const char* home,
                         const std::optional<std::filesystem::path>& program);

// For this process: its environment (the password database when HOME is
// unset) and /proc/self/exe.
DataFolders this_process_data_folders();

// The first folder of the lookup order that holds the file (by its DOS name,
// case-insensitive as find_data_file() matches).
std::optional<std::filesystem::path> find_in_folders(const DataFolders& folders,
                                                     std::string_view name);

}  // namespace rig::datafiles
