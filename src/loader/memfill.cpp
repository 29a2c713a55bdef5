// The batch loader's main sequence.
#include "loader/memfill.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "codec/freq_field.h"
#include "common/cat_frames.h"
#include "datafiles/find_file.h"
#include "loader/options.h"
#include "platform/exit_codes.h"
#include "platform/printable.h"

namespace rig::loader {
namespace {

// A field's characters, shown so that none can reach the terminal as a
// control sequence.
std::string shown_field(std::string_view field) {
  std::string out = "\"";
  for (char c : field) out += (c >= 32 && c < 127) ? c : '?';
  return out + "\"";
}

}  // namespace

std::string mhz_text(double mhz, int width) {
  char buf[64];
  // A frequency field of eight digits is below 1000 MHz; a value no field of
  // digits gives (an exponent, "00001E99") is written in exponent form rather
  // than as a hundred digits.
  if (std::fabs(mhz) < 1e6)
    std::snprintf(buf, sizeof buf, "%*.5f", width, mhz);
  else
    std::snprintf(buf, sizeof buf, "%*.5g", width, mhz);
  return buf;
}

std::string progress_text(double mhz, int channel) {
  return "Loading " + mhz_text(mhz, 8) + " MHz. to memory " + std::to_string(channel);
}

MemFill::MemFill(TRXCGLO& g, platform::SerialLine& line, platform::Scheduler& sched,
                 LoaderOutput& out, platform::Speaker& speaker)
    : g_(g),
      sched_(sched),
      out_(out),
      speaker_(speaker),
      link_{{g, line, sched}, *this, /*leave_clock_flag=*/true} {}

int MemFill::run(const LoadRequest& request) {
  if (auto why = code_error(file_code(request.code_arg))) {
    out_.error("memfill: " + *why);
    return exitcode::USAGE;
  }
  if (request.save_code) {
    if (auto why = code_error(file_code(*request.save_code))) {
      out_.error("memfill: " + *why);
      return exitcode::USAGE;
    }
  }
  try {
    const int code = request.save_code ? save(request) : load(request);
    out_.finish();
    return code;
  } catch (const link::PortLost& e) {
    // The tty line's own reason already names the device; say it once.
    const std::string why = e.what();
    if (!request.port_name.empty() && why.find(request.port_name) != std::string::npos)
      out_.error(why + ", " + where());
    else
      out_.error("Port " + request.port_name + " lost " + where() + ": " + why);
    return exitcode::PORT_LOST;
  } catch (const platform::StopRequested&) {
    out_.error("memfill stopped " + (stopped_at_.empty() ? where() : stopped_at_) +
               (cat_left_on_ ? "; CAT may still be on" : ""));
    return exitcode::INTERRUPTED;
  }
}

void MemFill::stop_and_turn_cat_off() {
  stopped_at_ = where();
  sched_.begin_shutdown();
  if (stage_ == Stage::CatOff) return;  // it has gone out already
  stage_ = Stage::CatOff;
  cat_left_on_ = true;
  // A further stop request ends this at once, and the run with it.
  link::CATSEND(link_, link::cmd::CATOFF);
  cat_left_on_ = false;
}

int MemFill::load(const LoadRequest& request) {
  ZEROVARIABLES(g_);
  select_port(g_, request.com2 ? COM2 : COM1);
  out_.clear_screen();
  link::OpenPort open(link_.port);
  try {
    return load_on(request);
  } catch (const platform::StopRequested&) {
    // The exchange in hand has finished (CATSEND defers the stop): the line
    // is in step for CAT off.
    stop_and_turn_cat_off();
    throw;
  }
}

int MemFill::load_on(const LoadRequest& request) {
  stage_ = Stage::StartUp;
  read_memories();
  link::CATSEND(link_, link::cmd::ACLR);

  // A file named by its path is shown with whatever its name holds escaped.
  const bool own = !request.file.empty();
  const std::string fnstring =
      own ? platform::printable(request.file.string()) : file_name(file_code(request.code_arg));
  std::unique_ptr<datafiles::TextFile> file;
  std::error_code why;
  std::optional<std::filesystem::path> path;
  if (own) {
    std::error_code ec;
    if (std::filesystem::exists(request.file, ec)) path = request.file;
  } else {
    path = datafiles::find_in_folders(request.folders, fnstring);
  }
  if (path) file = datafiles::TextFile::open(*path, &why);
  if (!file) {
    if (path) {
      out_.error("memfill: cannot read memory data file " + platform::printable(path->string()) +
                 ": " + why.message() + "; memory channels will NOT be loaded");
    } else if (own) {
      out_.error("Cannot find memory data file " + fnstring + ".");
      out_.error("Memory channels will NOT be loaded.");
    } else {
      // The DOS loader's two lines, with the file and where it was looked
      // for; on stderr, where a script looks for what went wrong.
      out_.error("Cannot find memory data file " + fnstring + " (looked in " +
                 request.folders.describe() + ").");
      out_.error("Memory channels will NOT be loaded.");
    }
    stage_ = Stage::NoFile;
    sched_.pause(platform::ms(1000));
  } else {
    out_.line("DataFile: " + fnstring);
    stage_ = Stage::Backup;
    if (const int failed = back_up(request, fnstring)) {
      out_.line("Memory channels will NOT be loaded.");
      sched_.check_stop();
      stage_ = Stage::CatOff;
      link::CATSEND(link_, link::cmd::CATOFF);
      sched_.check_stop();
      return failed;
    }
    stage_ = Stage::VfoA;
    file->check_stops_with(sched_);
    counts_ = datafiles::load_channels(link_, *file, *this, *this);
  }

  // A stop asked for during the last exchange let it finish; it is taken up
  // here, so that the stop's own CAT off goes out.
  sched_.check_stop();
  stage_ = Stage::CatOff;
  link::CATSEND(link_, link::cmd::CATOFF);
  sched_.check_stop();

  // The alarms have gone by with the progress line: say at the end, in one
  // line, which channels the file named were left out and why.
  if (!not_loaded_.empty()) {
    std::string list;
    for (const std::string& n : not_loaded_) list += (list.empty() ? "" : ", ") + n;
    out_.error("memfill: not loaded: " + list);
  }

  if (!file) return exitcode::NO_INPUT;
  // What the file did not give is said after CAT off, on stderr, in one line.
  if (file->read_error()) {
    out_.error("memfill: reading " + platform::printable(path->string()) + " failed at line " +
               std::to_string(file->lines_read()) + ": " + file->read_error().message() +
               "; the rest of it was not loaded");
    return exitcode::NO_INPUT;
  }
  if (file->overlong_line()) {
    out_.error("memfill: line " + std::to_string(file->overlong_line()) + " of " +
               platform::printable(path->string()) + " runs on past " +
               std::to_string(datafiles::kMaxLineBytes) +
               " bytes: not a memory data file; the rest of it was not read");
    return exitcode::LINE_TOO_LONG;
  }
  if (failures_ > 0) return exitcode::EXCHANGE_FAILED;
  if (counts_.skipped == datafiles::kChannelLines) {
    out_.error("memfill: " + platform::printable(path->string()) +
               " has no channel lines (lines 10 to 19, 27 characters or more): no channel "
               "was loaded");
    return exitcode::DATA_REJECTED;
  }
  if (counts_.rejected > 0 || counts_.no_mode > 0) return exitcode::DATA_REJECTED;
  return exitcode::OK;
}

std::string MemFill::read_memories() {
  const int failed_before = failures_;
  link::CATSEND(link_, link::cmd::CATON);
  memories_ = g_.UPDATE;
  if (failures_ != failed_before)
    memories_unknown_ = "the radio did not answer CAT on as it should";
  else if (memories_.length() != STRING86::kMax)
    memories_unknown_ =
        "the radio's answer to CAT on held " + std::to_string(memories_.length()) + " of 86 bytes";
  else
    memories_unknown_.clear();
  return memories_unknown_;
}

int MemFill::back_up(const LoadRequest& request, const std::string& loading) {
  const std::string cannot = "memfill: cannot save the radio's memories before the load: ";
  if (!memories_unknown_.empty()) {
    out_.error(cannot + memories_unknown_);
    return exitcode::EXCHANGE_FAILED;
  }
  const auto dir = request.folders.backups();
  if (!dir) {
    out_.error(cannot + "no data folder (set HOME or XDG_DATA_HOME)");
    return exitcode::CANT_CREATE;
  }
  const std::tm now = request.clock();
  const datafiles::Written w = datafiles::write_backup(
      *dir, now, datafiles::memory_file_text(memories_, "memfill before loading " + loading, now));
  if (!w.ok()) {
    out_.error(cannot + w.error);
    return exitcode::CANT_CREATE;
  }
  out_.line("Memories saved to " + w.path.string());
  return exitcode::OK;
}

int MemFill::save(const LoadRequest& request) {
  // The file a load of this code would read (trxcold.mem for TRXCOLD.MEM),
  // so that a save never puts a second one beside it that hides it.
  const std::string wanted = file_name(file_code(*request.save_code));
  const std::filesystem::path path = datafiles::find_data_file(request.folders.current, wanted)
                                         .value_or(request.folders.current / wanted);
  const std::string name = path.filename().string();
  const auto replace = request.force ? datafiles::Replace::Yes : datafiles::Replace::No;
  std::error_code ec;
  if (!request.force && std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    out_.error("memfill: " + name + " exists: not overwritten (--force replaces it)");
    return exitcode::CANT_CREATE;
  }
  ZEROVARIABLES(g_);
  select_port(g_, request.com2 ? COM2 : COM1);
  link::OpenPort open(link_.port);
  std::string unknown;
  try {
    stage_ = Stage::StartUp;
    unknown = read_memories();
    sched_.check_stop();
    stage_ = Stage::CatOff;
    link::CATSEND(link_, link::cmd::CATOFF);
    sched_.check_stop();
  } catch (const platform::StopRequested&) {
    stop_and_turn_cat_off();
    throw;
  }
  if (!unknown.empty()) {
    out_.error("memfill: " + unknown + ": nothing written");
    return exitcode::EXCHANGE_FAILED;
  }
  const std::tm now = request.clock();
  const datafiles::Written w = datafiles::write_file(
      path, datafiles::memory_file_text(memories_, "memfill --save", now), replace);
  if (!w.ok()) {
    out_.error("memfill: cannot write " + w.error);
    return exitcode::CANT_CREATE;
  }
  out_.line("Memories saved to " + name);
  return exitcode::OK;
}

std::string MemFill::where() const {
  const std::string done = " (" + std::to_string(programmed_) + " of 10 channels programmed)";
  switch (stage_) {
    case Stage::StartUp:
      return "while turning CAT on";
    case Stage::NoFile:
      return "after the memory data file was not found";
    case Stage::Backup:
      return "while saving the radio's memories";
    case Stage::VfoA:
      return "while selecting VFO A";
    case Stage::Channel:
      return "during channel " + std::to_string(channel_) + done;
    case Stage::MemoryMode:
      return "while selecting memory mode" + done;
    case Stage::CatOff:
      return "while turning CAT off" + done;
  }
  return {};
}

void MemFill::exchange_failed(const TRXCGLO&, const link::ExchangeFailure& f) {
  ++failures_;
  out_.failure(link::describe(f), "memfill: " + link::describe(f) + " " + where());
}

void MemFill::channel_read(const datafiles::Channel& c) {
  if (sending_) ++programmed_;
  sending_ = false;
  stage_ = Stage::Channel;
  channel_ = c.recno;
  freq_ = c.freqtune;
  field_ = c.fields.freqstring;
}

void MemFill::channel_checked(const datafiles::Channel& c) {
  out_.progress(progress_text(c.freqtune, c.recno));
  sending_ = !c.rejected;
  if (!c.rejected && !c.mode_code)
    out_.notice("Mode letter " + datafiles::byte_text(c.fields.mode) + " of channel " +
                std::to_string(c.recno) + " is not one of L U C A F K: its mode is not set");
}

void MemFill::selecting_memory_mode() {
  if (sending_) ++programmed_;
  sending_ = false;
  stage_ = Stage::MemoryMode;
}

void MemFill::frequency_error() {
  // The same alarm for a field that is no frequency (it would program another
  // one than it is tested as) and for one outside the coverage.
  const std::string why =
      read_freq_field(field_)
          ? mhz_text(freq_, 0) + " MHz is outside the radio's coverage"
          : "frequency field " + shown_field(field_) + " is not 8 digits in units of 10 Hz";
  not_loaded_.push_back("channel " + std::to_string(channel_) + " (" + why + ")");
  out_.frequency_alarm({speaker_, sched_},
                       "channel " + std::to_string(channel_) + ", " + why + ": not loaded");
}

}  // namespace rig::loader
