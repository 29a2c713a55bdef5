// The configuration file of the programs: one "key = value" a line, the keys
// being the long options' names; blank lines and "#" comments (a "#" at the
// start of a line or after a blank) are passed over. The options of a
// program's table that may stand in it are set from it before the command
// line's, so that the command line overrides the file.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/option_table.h"

namespace rig::platform {

struct ConfigEntry {
  std::string key;
  std::string value;
  int line = 0;  // 1-based
};

struct ConfigFile {
  bool found = false;  // the file was there
  std::vector<ConfigEntry> entries;
  std::string error;  // "" or one line naming the file and the line
};

// The entries of a file's text; `file` names it in the error.
ConfigFile parse_config(std::string_view text, std::string_view file);

// Reads and parses the file. A missing file is no error unless `required`
// (named on the command line); one that is not a regular file, cannot be read
// or is larger than any configuration file (64 KiB) is. /dev/null reads as
// an empty file.
ConfigFile read_config_file(const std::string& path, bool required);

// Sets the table's options from the entries, in order. A key that is no
// option of the table that may stand in the file is an error, unless it is
// one of `elsewhere` (the keys of another program that reads the same file).
// The first error names the file, the line and the key.
std::string set_from_config(const OptionTable& table, const ConfigFile& config,
                            std::string_view file, std::span<const std::string_view> elsewhere);

// The file a run reads, --config's (it must be there) or else the default
// one, set into the table before the command line's options are. Returns ""
// or what is wrong; read_from is the file's path when one was read.
std::string set_from_run_config(const OptionTable& table, const ScannedArguments& scanned,
                                const std::optional<std::string>& default_file,
                                std::span<const std::string_view> elsewhere,
                                std::string& read_from);

// $XDG_CONFIG_HOME/NAME, by default ~/.config/NAME (an XDG_CONFIG_HOME that is
// not an absolute path counts as unset); none without either.
std::optional<std::string> config_path(const char* xdg_config_home, const char* home,
                                       std::string_view name);

// The same for this process: its environment, and the password database's
// home when HOME is unset.
std::optional<std::string> this_process_config_path(std::string_view name);

}  // namespace rig::platform
