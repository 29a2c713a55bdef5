// The memory load of both programs in one place, without drawing (so that
// memfill has it without the screens): the memory data file read whole; the
// memories as the radio held them, verified, saved as a backup before
// anything can overwrite them; the channel programming sequence with the
// outcome of every channel; and each reason as a text. F1's listing and
// memfill's console show it through a LoadReport.
//
// The steps: with a channel line in the file (a file without one overwrites
// nothing and needs no backup), memories that are not known, or no folder
// for the backup, refuse the load before anything is sent. VFO A is selected
// (its exchange confirms the CAT-on record where nothing has yet); then the
// backup is written, and the channels and memory mode follow. A backup that
// cannot be written whole is removed and the load refused.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "datafiles/channel_loader.h"
#include "datafiles/memory_backup.h"
#include "datafiles/radio_memories.h"
#include "datafiles/text_file.h"
#include "link/exchange.h"
#include "platform/printable.h"

namespace rig::datafiles {

// Where the backup goes and what it says it is.
struct BackupPlan {
  std::optional<std::filesystem::path> dir;  // DataFolders::backups()
  LocalClock clock = system_local_time;
  std::string origin;  // "memfill before loading TRXCDEF.MEM"
};

class LoadReport : public ChannelObserver {
 public:
  // VFO A is selected and the backup written (none for a file without a
  // channel line): the channels come next.
  virtual void channels_next(const std::optional<std::filesystem::path>& /*backup*/) {}
};

struct LoadResult {
  enum class End {
    Loaded,           // the sequence went out (whatever each channel's outcome)
    MemoriesUnknown,  // refused: what the radio held is not known
    BackupFailed,     // refused: the backup could not be written
  };
  End end = End::Loaded;
  // For a refusal: why, as the end of a line ("no data folder (set HOME or
  // XDG_DATA_HOME)"). Paths in it are escaped (platform::printable).
  std::string why;
  std::optional<std::filesystem::path> backup;
  LoadCounts counts;
  // Each channel line not programmed, in channel order, and why.
  struct LeftOut {
    int recno;
    ChannelOutcome outcome;
  };
  std::vector<LeftOut> left_out;
  // Why the file gave fewer channels than it has lines for, or "":
  // "no channel lines (lines 10 to 19, 27 characters or more): none
  // loaded", "line 11 runs on past 1 MiB: not a memory data file, the rest
  // was not read", "reading failed at line 3: Input/output error; the rest
  // was not loaded".
  enum class Short { None, NoChannelLines, Overlong, ReadError };
  Short short_kind = Short::None;
  std::string short_by;
  bool refused() const { return end != End::Loaded; }
};

LoadResult load_memory_file(link::CatLink& link, TextFile& file, RadioMemories& memories,
                            const BackupPlan& plan, FrequencyAlarm& alarm, LoadReport& report);

// "channel 3 (channel select: Bad echo from radio), channel 5 (...)": the
// channels a load left out, for one line.
std::string left_out_text(const LoadResult& r);

}  // namespace rig::datafiles
