// Writing a whole file so that a failure leaves nothing half-written behind:
// a new file is created only where none exists (never following a link), and
// a file that is replaced is swapped for a complete new one in one rename.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rig::datafiles {

struct Written {
  std::filesystem::path path;
  std::string error;    // empty when the file was written
  bool exists = false;  // it failed because the file exists (Replace::No)
  bool ok() const { return error.empty(); }
};

enum class Replace { No, Yes };

Written write_file(const std::filesystem::path& path, std::string_view text, Replace replace);

// Makes dir and any missing parents, each new one readable by its owner only
// (as the XDG rules ask of the user's data folders). The error, or "".
std::string make_folders(const std::filesystem::path& dir);

}  // namespace rig::datafiles
