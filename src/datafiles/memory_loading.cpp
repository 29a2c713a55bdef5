// The memory load procedure of both programs.
#include "datafiles/memory_loading.h"

#include "datafiles/file_writer.h"
#include "platform/printable.h"

namespace rig::datafiles {
namespace {

// Keeps the left-out channels for the result and passes every event on.
class Collector final : public LoadReport {
 public:
  Collector(LoadReport& to, LoadResult& r) : to_(to), r_(r) {}
  void channel_read(const Channel& c) override { to_.channel_read(c); }
  void channel_checked(const Channel& c) override { to_.channel_checked(c); }
  void channel_done(const Channel& c, const ChannelOutcome& o) override {
    if (!o.programmed()) r_.left_out.push_back({c.recno, o});
    to_.channel_done(c, o);
  }
  void selecting_memory_mode() override { to_.selecting_memory_mode(); }

 private:
  LoadReport& to_;
  LoadResult& r_;
};

void refuse(LoadResult& r, LoadResult::End end, std::string why) {
  r.end = end;
  r.why = std::move(why);
}

// A record refused for what came with it leaves the rest of that on the
// line (a byte too many, the tail of a reply out of step): it is waited out
// and dropped, so that the caller's next exchange, CAT off, is in step.
void refuse_memories(link::CatLink& link, LoadResult& r, const RadioMemories& memories) {
  refuse(r, LoadResult::End::MemoriesUnknown, memories.why_unknown());
  link::drain_line(link.port, link::kDrainQuiet, link::kDrainLimit);
}

void say_short_by(const MemoryFileLines& lines, LoadResult& r) {
  using S = LoadResult::Short;
  if (lines.read_error) {
    r.short_kind = S::ReadError;
    r.short_by = "reading failed at line " + std::to_string(lines.lines_read) + ": " +
                 lines.read_error.message() + "; the rest was not loaded";
  } else if (lines.overlong_line) {
    r.short_kind = S::Overlong;
    r.short_by = "line " + std::to_string(lines.overlong_line) +
                 " runs on past 1 MiB: not a memory data file, the rest was not read";
  } else if (!lines.any_channel_line()) {
    r.short_kind = S::NoChannelLines;
    r.short_by = "no channel lines (lines 10 to 19, 27 characters or more): none loaded";
  }
}

}  // namespace

LoadResult load_memory_file(link::CatLink& link, TextFile& file, RadioMemories& memories,
                            const BackupPlan& plan, FrequencyAlarm& alarm, LoadReport& report) {
  using End = LoadResult::End;
  LoadResult r;
  const MemoryFileLines lines = read_memory_file(file);
  const bool overwrites = lines.any_channel_line();

  if (overwrites) {
    if (!memories.why_unknown().empty()) {
      refuse_memories(link, r, memories);
      return r;
    }
    if (!plan.dir) {
      refuse(r, End::BackupFailed, "no data folder (set HOME or XDG_DATA_HOME)");
      return r;
    }
    if (std::string err = make_folders(*plan.dir); !err.empty()) {
      refuse(r, End::BackupFailed, platform::printable(err));
      return r;
    }
  }

  Collector collect(report, r);
  const bool vfo_a = link::CATSEND(link, link::select_vfo(link::Vfo::A));
  if (overwrites) {
    if (!memories.confirmed()) memories.confirm(vfo_a);
    if (!memories.known()) {
      refuse_memories(link, r, memories);
      return r;
    }
    const std::tm now = plan.clock();
    const Written w =
        write_backup(*plan.dir, now, memory_file_text(memories.record(), plan.origin, now));
    if (!w.ok()) {
      refuse(r, End::BackupFailed, platform::printable(w.error));
      return r;
    }
    r.backup = w.path;
  }
  report.channels_next(r.backup);
  r.counts = load_channels(link, lines, alarm, collect, /*vfo_a_sent=*/true);
  say_short_by(lines, r);
  return r;
}

std::string left_out_text(const LoadResult& r) {
  std::string list;
  for (const auto& l : r.left_out)
    list += (list.empty() ? "" : ", ") +
            ("channel " + std::to_string(l.recno) + " (" + l.outcome.why + ")");
  return list;
}

}  // namespace rig::datafiles
