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
#include "datafiles/memory_loading.h"
#include "datafiles/radio_memories.h"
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

class MemFill final : link::ExchangeReporter, datafiles::LoadReport, FrequencyAlarm {
 public:
  MemFill(TRXCGLO& g, platform::SerialLine& line, platform::Scheduler& sched, LoaderOutput& out,
          platform::Speaker& speaker);

  // The whole run; returns the exit code (platform/exit_codes.h). A lost port
  // and a stop request end it early with one line on stderr; a stop lets the
  // exchange in hand finish and turns CAT off first (a request during that
  // lets it finish too; only a third leaves at once). A CAT off the radio
  // does not confirm is tried again, and if it never is, the last line says
  // the radio may still be in CAT mode.
  int run(const LoadRequest& request);

  int failed_exchanges() const { return failures_; }
  const datafiles::LoadCounts& counts() const { return result_.counts; }

 private:
  void exchange_failed(const TRXCGLO& g, const link::ExchangeFailure& f) override;
  void channel_read(const datafiles::Channel& c) override;
  void channel_checked(const datafiles::Channel& c) override;
  void channel_done(const datafiles::Channel& c, const datafiles::ChannelOutcome& o) override;
  void selecting_memory_mode() override;
  void channels_next(const std::optional<std::filesystem::path>& backup) override;
  void frequency_error() override;

  int load(const LoadRequest& request);
  int load_on(const LoadRequest& request);
  // Says that the output could not be written, if so; whether it was.
  bool say_write_error();
  void stop_and_turn_cat_off();
  // After the final CAT off: a stop asked for since the run began ends it.
  void stopped_during_cat_off();
  // The final CAT off, retried; first_try as link::final_cat_off() has it.
  void turn_cat_off(bool* first_try = nullptr);
  int save(const LoadRequest& request);
  // Turns CAT on and keeps its record, which holds the ten memories.
  void read_memories();
  std::string where() const;
  // How many unanswered exchanges went untold since the silence was told.
  void tell_silence_count();

  TRXCGLO& g_;
  platform::Scheduler& sched_;
  LoaderOutput& out_;
  platform::Speaker& speaker_;
  link::CatLink link_;

  enum class Stage { StartUp, NoFile, VfoA, Channel, MemoryMode, CatOff };
  Stage stage_ = Stage::StartUp;
  datafiles::Channel channel_;  // the channel in hand
  int failures_ = 0;
  // A radio that went silent has been told of: further exchanges it leaves
  // unanswered are counted, not told again, until it answers.
  bool silence_told_ = false;
  int unanswered_untold_ = 0;
  // The memories CAT on read back, before the load.
  datafiles::RadioMemories memories_;
  datafiles::LoadResult result_;
  // Channels whose commands have all gone through, for the report of a run
  // cut short.
  int programmed_ = 0;
  std::string stopped_at_;  // where() when the stop came
  bool port_opened_ = false;
  bool saving_ = false;  // --save: nothing is programmed
  // The final CAT off: not yet sent, sent (and cut short), confirmed by the
  // radio, or never confirmed.
  enum class CatOff { Pending, Sent, Confirmed, Unconfirmed };
  CatOff cat_off_ = CatOff::Pending;
};

// A frequency in MHz at least `width` wide with 5 decimals; one of a million
// MHz or more (a value no frequency field of digits gives) in exponent form.
using datafiles::mhz_text;

// "Loading " and the frequency in MHz 8 wide with 5 decimals, " MHz. to
// memory " and the channel number.
std::string progress_text(double mhz, int channel);

}  // namespace rig::loader
