// The radio's ten memory channels, as the full status record holds them,
// written as a memory data file that memfill loads back: what a load is about
// to overwrite, saved first, and what `memfill --save` writes. A channel's
// frequency and mode go into the fields a load sends; its tone is listed in
// the tone field and the description only (a load never sends a tone).
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "common/pstring.h"
#include "datafiles/file_writer.h"

namespace rig::datafiles {

// The local date and time a backup is named after; the programs pass
// system_local_time, tests a fixed time.
using LocalClock = std::function<std::tm()>;
std::tm system_local_time();

// The file's text, CR LF line ends. `origin` says what saved it ("memfill
// before loading TRXCPAK.MEM"); `when` is the time it was saved.
std::string memory_file_text(const STRING86& record, std::string_view origin, const std::tm& when);

// "TRXC-20261220-103112.MEM"; from the second try on "TRXC-20261220-103112-2.MEM"...
std::string backup_name(const std::tm& when, int attempt = 1);

// A new backup file in dir (made, with its parents, when missing), named
// after `when`; a name already taken gets the next suffix, so no backup is
// ever overwritten.
Written write_backup(const std::filesystem::path& dir, const std::tm& when, std::string_view text);

}  // namespace rig::datafiles
