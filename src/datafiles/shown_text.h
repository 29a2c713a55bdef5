// Text from outside (a path from the environment, a file or device name) as
// both programs show it, on the console and on the screen: nothing in a name
// may move the cursor, clear the screen or set a colour. A control character
// (C0, DEL, C1 whether a byte of its own or in UTF-8), a byte that is not
// part of valid UTF-8, and the backslash itself are written \xHH (\\ for the
// backslash); everything else, letters of any script included, stays.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rig::datafiles {

std::string shown_text(std::string_view text);

inline std::string shown_path(const std::filesystem::path& path) {
  return shown_text(path.native());
}

}  // namespace rig::datafiles
