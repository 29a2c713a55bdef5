// The batch loader's main sequence.
#include "loader/memfill.h"

#include <filesystem>
#include <optional>

#include "common/cat_frames.h"
#include "datafiles/find_file.h"
#include "loader/options.h"
#include "platform/exit_codes.h"
#include "platform/printable.h"

namespace rig::loader {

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
  // Said last of all, whatever ended the run.
  const auto cat_may_be_on = [this] { return port_opened_ && cat_off_ != CatOff::Confirmed; };
  const std::string port = platform::printable(request.port_name);
  try {
    int code = request.save_code ? save(request) : load(request);
    tell_silence_count();
    out_.finish();
    if (say_write_error() && code == exitcode::OK) code = exitcode::CANT_CREATE;
    if (cat_may_be_on())
      out_.error("memfill: the radio did not confirm CAT off: it may still be in CAT mode");
    return code;
  } catch (const link::PortLost& e) {
    say_write_error();
    // The tty line's own reason already names the device; say it once.
    const std::string why = platform::printable(e.what());
    // Nothing could turn CAT off on a line that has gone.
    const std::string cat = cat_may_be_on() ? "; the radio may still be in CAT mode" : "";
    if (!port.empty() && why.find(port) != std::string::npos)
      out_.error("memfill: " + why + ", " + where() + cat);
    else
      out_.error("memfill: port " + port + " lost " + where() + ": " + why + cat);
    return exitcode::PORT_LOST;
  } catch (const platform::StopRequested&) {
    say_write_error();
    out_.error("memfill: stopped " + (stopped_at_.empty() ? where() : stopped_at_) +
               (cat_may_be_on() ? "; the radio may still be in CAT mode" : ""));
    return exitcode::INTERRUPTED;
  }
}

bool MemFill::say_write_error() {
  const std::error_code e = out_.write_error();
  if (e) out_.error("memfill: cannot write to standard output: " + e.message());
  return static_cast<bool>(e);
}

void MemFill::turn_cat_off(bool* first_try) {
  stage_ = Stage::CatOff;
  cat_off_ = CatOff::Sent;
  cat_off_ = link::final_cat_off(link_, link::cmd::CATOFF, first_try) ? CatOff::Confirmed
                                                                      : CatOff::Unconfirmed;
}

void MemFill::stopped_during_cat_off() {
  // CAT off's retries take up a stop that came during its first try, so
  // check_stop() no longer sees it; the run still ends as stopped.
  if (sched_.stop_requested()) throw platform::StopRequested();
}

void MemFill::stop_and_turn_cat_off() {
  stopped_at_ = where();
  sched_.begin_shutdown();
  if (cat_off_ != CatOff::Pending) return;  // it has had its chance
  // A request during it lets it finish; the third leaves at once.
  turn_cat_off();
}

int MemFill::load(const LoadRequest& request) {
  ZEROVARIABLES(g_);
  select_port(g_, request.com2 ? COM2 : COM1);
  out_.clear_screen();
  link::OpenPort open(link_.port);
  port_opened_ = true;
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
  // ACLR's good echo shows that CAT on's answer ended where it should.
  memories_.confirm(link::CATSEND(link_, link::cmd::ACLR));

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
      out_.error("memfill: cannot read memory data file " + platform::printable_path(*path) + ": " +
                 why.message() + "; memory channels will NOT be loaded");
    } else if (own) {
      out_.error("memfill: Cannot find memory data file " + fnstring + ".");
      out_.error("memfill: Memory channels will NOT be loaded.");
    } else {
      // The DOS loader's two lines, with the file and where it was looked
      // for; on stderr, where a script looks for what went wrong.
      out_.error("memfill: Cannot find memory data file " + fnstring + " (looked in " +
                 platform::printable(request.folders.describe()) + ").");
      out_.error("memfill: Memory channels will NOT be loaded.");
    }
    stage_ = Stage::NoFile;
    sched_.pause(platform::ms(1000));
  } else {
    out_.line("DataFile: " + fnstring);
    stage_ = Stage::VfoA;
    file->check_stops_with(sched_);
    const datafiles::BackupPlan plan{request.folders.backups(), request.clock,
                                     "memfill before loading " + fnstring};
    result_ = datafiles::load_memory_file(link_, *file, memories_, plan, *this, *this);
    if (result_.refused()) {
      out_.error("memfill: cannot save the radio's memories before the load: " + result_.why);
      out_.line("Memory channels will NOT be loaded.");
      sched_.check_stop();
      turn_cat_off();
      stopped_during_cat_off();
      return result_.end == datafiles::LoadResult::End::MemoriesUnknown ? exitcode::EXCHANGE_FAILED
                                                                        : exitcode::CANT_CREATE;
    }
  }

  // A stop asked for during the last exchange let it finish; it is taken up
  // here, so that the stop's own CAT off goes out.
  sched_.check_stop();
  turn_cat_off();
  stopped_during_cat_off();

  // The alarms and failures have gone by with the progress line: say at the
  // end, in one line, which channels the file named were left out and why.
  if (!result_.left_out.empty())
    out_.error("memfill: not loaded: " + datafiles::left_out_text(result_));

  if (!file) return exitcode::NO_INPUT;
  // What the file did not give is said after CAT off, on stderr, in one line.
  using Short = datafiles::LoadResult::Short;
  if (result_.short_kind != Short::None)
    out_.error("memfill: " + platform::printable_path(*path) + ": " + result_.short_by);
  if (result_.short_kind == Short::ReadError) return exitcode::NO_INPUT;
  if (result_.short_kind == Short::Overlong) return exitcode::LINE_TOO_LONG;
  if (failures_ > 0) return exitcode::EXCHANGE_FAILED;
  if (result_.short_kind == Short::NoChannelLines) return exitcode::DATA_REJECTED;
  if (result_.counts.rejected > 0 || result_.counts.no_mode > 0) return exitcode::DATA_REJECTED;
  return exitcode::OK;
}

void MemFill::read_memories() {
  link::CATSEND(link_, link::cmd::CATON);
  memories_.take_cat_on(g_);
}

int MemFill::save(const LoadRequest& request) {
  // The file a load of this code would read (trxcold.mem for TRXCOLD.MEM),
  // so that a save never puts a second one beside it that hides it.
  const std::string wanted = file_name(file_code(*request.save_code));
  const std::filesystem::path path = datafiles::find_data_file(request.folders.current, wanted)
                                         .value_or(request.folders.current / wanted);
  const std::string name = platform::printable(path.filename().native());
  const auto replace = request.force ? datafiles::Replace::Yes : datafiles::Replace::No;
  std::error_code ec;
  if (!request.force && std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    out_.error("memfill: " + name + " exists: not overwritten (--force replaces it)");
    return exitcode::CANT_CREATE;
  }
  ZEROVARIABLES(g_);
  select_port(g_, request.com2 ? COM2 : COM1);
  link::OpenPort open(link_.port);
  port_opened_ = true;
  saving_ = true;
  try {
    stage_ = Stage::StartUp;
    read_memories();
    sched_.check_stop();
    // What came with a record refused already is waited out, so that CAT
    // off is in step.
    if (!memories_.why_unknown().empty())
      link::drain_line(link_.port, link::kDrainQuiet, link::kDrainLimit);
    // CAT off is the exchange after CAT on: its first try confirms the record.
    bool first = false;
    turn_cat_off(&first);
    memories_.confirm(first);
    stopped_during_cat_off();
  } catch (const platform::StopRequested&) {
    stop_and_turn_cat_off();
    throw;
  }
  if (!memories_.known()) {
    out_.error("memfill: " + memories_.why_unknown() + ": nothing written");
    return exitcode::EXCHANGE_FAILED;
  }
  const std::tm now = request.clock();
  const datafiles::Written w = datafiles::write_file(
      path, datafiles::memory_file_text(memories_.record(), "memfill --save", now), replace);
  if (!w.ok()) {
    out_.error("memfill: cannot write " + platform::printable(w.error));
    return exitcode::CANT_CREATE;
  }
  out_.line("Memories saved to " + name);
  return failures_ > 0 ? exitcode::EXCHANGE_FAILED : exitcode::OK;
}

std::string MemFill::where() const {
  // A save programs nothing, and writes its file only after CAT off: any
  // line that comes before that says so.
  const std::string done = saving_
                               ? " (nothing saved)"
                               : " (" + std::to_string(programmed_) + " of 10 channels programmed)";
  switch (stage_) {
    case Stage::StartUp:
      return saving_ ? "while turning CAT on" + done : "while turning CAT on";
    case Stage::NoFile:
      return "after the memory data file was not found";
    case Stage::VfoA:
      return "while selecting VFO A";
    case Stage::Channel:
      return "during channel " + std::to_string(channel_.recno) + done;
    case Stage::MemoryMode:
      return "while selecting memory mode" + done;
    case Stage::CatOff:
      return "while turning CAT off" + done;
  }
  return {};
}

void MemFill::exchange_failed(const TRXCGLO&, const link::ExchangeFailure& f) {
  ++failures_;
  // A silent radio (off, the cable out) is told once, not for every
  // exchange of every channel after it.
  const bool silent = f.kind == link::ExchangeFailure::Kind::NoAnswer;
  if (silent && silence_told_) {
    ++unanswered_untold_;
    return;
  }
  silence_told_ = silent;
  out_.failure(link::describe(f), "memfill: " + link::describe(f) + " " + where());
}

void MemFill::tell_silence_count() {
  if (unanswered_untold_ == 0) return;
  out_.error("memfill: the radio did not answer the " +
             (unanswered_untold_ == 1 ? std::string("exchange")
                                      : std::to_string(unanswered_untold_) + " exchanges") +
             " after that either");
  unanswered_untold_ = 0;
}

void MemFill::channels_next(const std::optional<std::filesystem::path>& backup) {
  if (backup) out_.line("Memories saved to " + platform::printable_path(*backup));
}

void MemFill::channel_read(const datafiles::Channel& c) {
  stage_ = Stage::Channel;
  channel_ = c;
}

void MemFill::channel_checked(const datafiles::Channel& c) {
  out_.progress(progress_text(c.freqtune, c.recno));
  if (!c.rejected && !c.mode_code)
    out_.notice("Mode letter " + datafiles::byte_text(c.fields.mode) + " of channel " +
                std::to_string(c.recno) + " is not one of L U C A F K: its mode is not set");
}

void MemFill::channel_done(const datafiles::Channel&, const datafiles::ChannelOutcome& o) {
  if (!o.programmed()) return;
  ++programmed_;
  // It answers again: a new silence is news.
  tell_silence_count();
  silence_told_ = false;
}

void MemFill::selecting_memory_mode() {
  stage_ = Stage::MemoryMode;
}

void MemFill::frequency_error() {
  out_.frequency_alarm({speaker_, sched_}, "channel " + std::to_string(channel_.recno) + ", " +
                                               datafiles::rejected_outcome(channel_).why +
                                               ": not loaded");
}

}  // namespace rig::loader
