// Finds a data file by its name in a directory. The programs name their files
// as DOS does, in capitals and with the base name filled out with blanks
// ("TRXCDEF .MEM"); here the blanks before the dot are dropped, as DOS drops
// them, and on a case-sensitive file system a file whose name differs only in
// case (trxcdef.mem) is found too. An exact match wins.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rig::datafiles {

// "TRXCDEF .MEM" -> "TRXCDEF.MEM"; other names are unchanged.
std::string dos_name(std::string_view name);

// The regular file (or link to one) in dir that the name stands for; among
// several that match only without regard to case, the first in byte order.
std::optional<std::filesystem::path> find_data_file(const std::filesystem::path& dir,
                                                    std::string_view name);

}  // namespace rig::datafiles
