// The batch loader's run, apart from the real devices: given the state block,
// a serial line, a scheduler and a console, it turns CAT on, clears split,
// clarifier and offset, programs the channels of the memory data file, turns
// CAT off and says how it went as an exit code. main() wires in the tty, the
// event loop and the terminal; tests wire in the simulator on virtual time.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "codec/bandplan.h"
#include "common/trxcglo.h"
#include "datafiles/channel_loader.h"
#include "datafiles/data_folders.h"
#include "datafiles/memory_backup.h"
#include "link/exchange.h"
#include "loader/output.h"
#include "platform/scheduler.h"
#include "platform/serial_line.h"
#include "platform/speaker.h"

namespace rig::loader {

struct LoadRequest {
  std::string code_arg;  // the first command-line argument, "" for none
  // --file PATH: the file itself, not looked for in the folders; empty for
  // the file of code_arg.
  std::filesystem::path file;
  bool com2 = false;               // "/2"
  std::string port_name;           // the device, for messages
  datafiles::DataFolders folders;  // where the data file is looked for
  // Names the backup written before a load, and dates the files.
  datafiles::LocalClock clock = datafiles::system_local_time;
  // --save CODE: the radio's memories go to TRXC<CODE>.MEM in the current
  // directory and nothing is loaded; --force replaces a file already there.
  std::optional<std::string> save_code;
  bool force = false;
};

class MemFill final : link::ExchangeReporter, datafiles::ChannelObserver, FrequencyAlarm {
 public:
  MemFill(TRXCGLO& g, platform::SerialLine& line, platform::Scheduler& sched, LoaderOutput& out,
          platform::Speaker& speaker);

  // The whole run; returns the exit code (platform/exit_codes.h). A lost port
  // and a stop request end it early with one line on stderr; a stop lets the
  // exchange in hand finish and turns CAT off first (a further stop request
  // leaves at once).
  int run(const LoadRequest& request);

  int failed_exchanges() const { return failures_; }
  const datafiles::LoadCounts& counts() const { return counts_; }

 private:
  void exchange_failed(const TRXCGLO& g, const link::ExchangeFailure& f) override;
  void channel_read(const datafiles::Channel& c) override;
  void channel_checked(const datafiles::Channel& c) override;
  void selecting_memory_mode() override;
  void frequency_error() override;

  int load(const LoadRequest& request);
  int load_on(const LoadRequest& request);
  void stop_and_turn_cat_off();
  int save(const LoadRequest& request);
  // Turns CAT on and keeps its record, which holds the ten memories; returns
  // why they are not known from it, or "".
  std::string read_memories();
  // Writes the memories of the CAT-on record (memories_) into the backups
  // folder. When that cannot be done: a line on stderr and the exit code
  // (the radio did not answer CAT on; the file could not be written).
  int back_up(const LoadRequest& request, const std::string& loading);
  std::string where() const;

  TRXCGLO& g_;
  platform::Scheduler& sched_;
  LoaderOutput& out_;
  platform::Speaker& speaker_;
  link::CatLink link_;

  enum class Stage { StartUp, NoFile, Backup, VfoA, Channel, MemoryMode, CatOff };
  Stage stage_ = Stage::StartUp;
  int channel_ = 0;
  double freq_ = 0;
  std::string field_;  // the channel's frequency field, as it stands
  // Each channel the file named but that was not loaded, and why.
  std::vector<std::string> not_loaded_;
  int failures_ = 0;
  // The record CAT on read back, which holds the ten memories before the load.
  STRING86 memories_;
  std::string memories_unknown_;
  // Channels whose commands have all gone out, for the report of a run cut short.
  int programmed_ = 0;
  bool sending_ = false;    // the channel in hand is being sent
  std::string stopped_at_;  // where() when the stop came
  bool cat_left_on_ = false;
  datafiles::LoadCounts counts_;
};

// A frequency in MHz at least `width` wide with 5 decimals; one of a million
// MHz or more (a value no frequency field of digits gives) in exponent form.
std::string mhz_text(double mhz, int width);

// "Loading " and the frequency in MHz 8 wide with 5 decimals, " MHz. to
// memory " and the channel number.
std::string progress_text(double mhz, int channel);

}  // namespace rig::loader
