// The memory load screen.
#include "screens/memory_load.h"

#include <cstdio>
#include <string>

#include "datafiles/channel_loader.h"
#include "datafiles/find_file.h"
#include "datafiles/memory_backup.h"
#include "render/colours.h"
#include "render/keys.h"
#include "render/primitives.h"
#include "render/selection_box.h"
#include "render/work_window.h"
#include "screens/datafile_menus.h"

namespace rig::screens {
namespace {

constexpr int kFirstListRow = 7;  // channel n on work-window row n + 7
constexpr int kDescCol = 33;
// The description stops at the window's edge instead of running on into the
// next row.
constexpr std::size_t kDescCells = 78 - kDescCol + 1;
constexpr int kNoteRow = 18;  // below the listing: where the backup went

class Listing final : public datafiles::ChannelObserver {
 public:
  explicit Listing(render::Console& con) : con_(con) {}

  void channel_read(const datafiles::Channel& c) override {
    const auto& f = c.fields;
    const int row = c.recno + kFirstListRow;
    render::colours(con_, render::PFG);
    con_.go_to(6, row);
    con_.write_int(c.recno);
    con_.go_to(12, row);
    con_.write(f.dispfreq);
    con_.go_to(20, row);
    con_.write("MHz.");
    con_.go_to(27, row);
    con_.write(f.tone);
    con_.go_to(kDescCol, row);
    std::string desc = f.desc;
    // A letter that names no mode: loaded without a mode command, as memfill
    // does, and the row says so.
    if (!c.mode_code) desc = "[mode " + datafiles::byte_text(f.mode) + " not set] " + desc;
    con_.write(desc.substr(0, kDescCells));
  }

 private:
  render::Console& con_;
};

// The last part of text that fits in width cells, "..." in front when cut.
std::string tail(const std::string& text, std::size_t width) {
  if (text.size() <= width) return text;
  return "..." + text.substr(text.size() - (width - 3));
}

}  // namespace

void LOADMEMORIES(Desk& d, const DataFileContext& ctx, std::string_view MEMFILETOUSE) {
  render::Console& con = d.ui.con;
  render::work_window(con);
  con.clear();
  // The record CAT on read as the menu handed over holds the ten memories.
  const STRING86 memories = d.g.UPDATE;
  std::unique_ptr<datafiles::TextFile> file;
  if (auto path = ctx.locate(MEMFILETOUSE)) file = datafiles::TextFile::open(*path);
  if (!file) {
    datafile_failure(d, {"Cannot find FT-767 memory channel data file.",
                         "Memory channels will NOT be loaded.", "Press return to continue."});
    return;
  }

  std::string why;
  datafiles::Written backup;
  const auto dir = ctx.folders.backups();
  if (memories.length() != STRING86::kMax) {
    why = "the radio's answer to CAT on held " + std::to_string(memories.length()) + " of 86 bytes";
  } else if (!dir) {
    why = "no data folder (set HOME or XDG_DATA_HOME)";
  } else {
    const std::tm now = ctx.clock();
    backup = datafiles::write_backup(
        *dir, now,
        datafiles::memory_file_text(
            memories, "rigdesk before loading " + datafiles::dos_name(MEMFILETOUSE), now));
    why = backup.error;
  }
  if (!why.empty()) {
    datafile_failure(d, {"Cannot save the radio's memories first:", tail(why, 58),
                         "Memory channels will NOT be loaded.", "Press return to continue."});
    return;
  }

  datafile_name_line(con, MEMFILETOUSE);
  render::colours(con, render::DFG);
  con.go_to(5, 5);
  con.write("Memory   Frequency   Tone  ");
  con.go_to(33, 5);
  con.write("Identifier, Description, Offset, Notes");
  render::PRLINES(d.ui.cells, "H", 6, 75, 11, 0, render::SBA, render::DBG, 196);
  for (int col : {9, 26, 31})
    render::PRLINES(d.ui.cells, "V", col, 0, 12, 21, render::SBA, render::DBG, 179);
  con.go_to(5, kNoteRow);
  const std::string saved = "Memories saved first: ";
  con.write(saved + tail(backup.path.string(), 73 - saved.size()));

  Listing listing(con);
  render::BoxFrequencyAlarm alarm(d.ui);
  file->check_stops_with(d.ui.sched);
  const auto counts = datafiles::load_channels(d.cat, *file, alarm, listing);
  // Under the listing, why it holds fewer channels than the file has lines,
  // as memfill says it on stderr; rows left blank would look like a load.
  std::string short_by;
  if (file->read_error())
    short_by = "Reading failed at line " + std::to_string(file->lines_read()) + ": " +
               file->read_error().message() + "; the rest was not loaded.";
  else if (file->overlong_line())
    short_by = "Line " + std::to_string(file->overlong_line()) +
               " runs on past 1 MiB: not a memory data file, the rest was not read.";
  else if (counts.skipped == datafiles::kChannelLines)
    short_by = "No channel lines (lines 10 to 19, 27 characters or more): none loaded.";
  if (!short_by.empty()) {
    con.go_to(5, kNoteRow - 1);
    render::colours(con, render::SFG);
    con.write(short_by.substr(0, 73));
  }

  con.window(1, 1, 80, 25);
  render::PAUSE(d.ui);
  render::PRFKEYS(d.ui.cells);
  render::colours(con, render::DFG);
}

}  // namespace rig::screens
