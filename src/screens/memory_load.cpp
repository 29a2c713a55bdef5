// The memory load screen.
#include "screens/memory_load.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "datafiles/find_file.h"
#include "datafiles/memory_loading.h"
#include "datafiles/radio_memories.h"
#include "platform/cp437.h"
#include "platform/printable.h"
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
constexpr int kNoteRow = 18;      // below the listing: where the backup went
constexpr int kNotLoadedFg = 12;  // light red: a row whose channel was not loaded

// The last part of text that fits in width cells, "..." in front when cut.
std::string tail(const std::string& text, std::size_t width) {
  if (text.size() <= width) return text;
  return "..." + text.substr(text.size() - (width - 3));
}

// The listing: the frame once the backup is written, then each channel's row
// as it is read, marked for good when the channel was not loaded. The
// command error screen of a failed exchange clears the work window; the
// listing is drawn again after it.
class Listing final : public datafiles::LoadReport {
 public:
  Listing(Desk& d, std::string_view name) : d_(d), con_(d.ui.con), name_(name) {}

  void channels_next(const std::optional<std::filesystem::path>& backup) override {
    backup_ = backup;
    draw_frame();
  }

  void channel_read(const datafiles::Channel& c) override {
    rows_.push_back({c, std::nullopt});
    draw_row(rows_.back());
  }

  void channel_done(const datafiles::Channel& c, const datafiles::ChannelOutcome& o) override {
    if (!rows_.empty() && rows_.back().channel.recno == c.recno) rows_.back().done = true;
    if (o.programmed()) return;
    if (!rows_.empty() && rows_.back().channel.recno == c.recno) rows_.back().mark = o.brief;
    if (o.kind == datafiles::ChannelOutcome::Kind::Failed)
      redraw();
    else
      draw_row(rows_.back());
  }

  // The port went away: the channel in hand is marked (the radio may or may
  // not have stored it), and the channel it stopped at is returned; -1 when
  // none was in hand.
  int cut_by_lost_port() {
    if (rows_.empty() || rows_.back().done) return -1;
    rows_.back().mark = "port lost";
    return rows_.back().channel.recno;
  }

  void redraw() {
    render::work_window(con_);
    con_.clear();
    draw_frame();
    for (const Row& r : rows_) draw_row(r);
  }

 private:
  struct Row {
    datafiles::Channel channel;
    std::optional<std::string> mark;  // why it was not loaded
    bool done = false;                // its commands have all been sent
  };

  void draw_frame() {
    datafile_name_line(con_, name_);
    render::colours(con_, render::DFG);
    con_.go_to(5, 5);
    con_.write("Memory   Frequency   Tone  ");
    con_.go_to(33, 5);
    con_.write("Identifier, Description, Offset, Notes");
    render::PRLINES(d_.ui.cells, "H", 6, 75, 11, 0, render::SBA, render::DBG, 196);
    for (int col : {9, 26, 31})
      render::PRLINES(d_.ui.cells, "V", col, 0, 12, 21, render::SBA, render::DBG, 179);
    if (backup_) {
      con_.go_to(5, kNoteRow);
      const std::string saved = "Memories saved first: ";
      con_.write(saved + tail(platform::printable_cells(backup_->native()), 73 - saved.size()));
    }
  }

  void draw_row(const Row& r) {
    const datafiles::Channel& c = r.channel;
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
    // A file written on this system may hold UTF-8; a DOS one, its own bytes.
    const std::string file_desc = platform::utf8_to_cp437(f.desc);
    std::string desc = file_desc;
    // A letter that names no mode: loaded without a mode command, as memfill
    // does, and the row says so.
    if (!c.mode_code) desc = "[mode " + datafiles::byte_text(f.mode) + " not set] " + desc;
    // A channel not loaded keeps a mark in its row after the alarm or the
    // error screen has gone: why, in front of its description.
    if (r.mark) {
      con_.text_color(kNotLoadedFg);
      con_.text_background(render::DBG);
      desc = "[not loaded: " + *r.mark + "] " + file_desc;
      desc.resize(kDescCells, ' ');
    }
    con_.go_to(kDescCol, row);
    con_.write(desc.substr(0, kDescCells));
    render::colours(con_, render::PFG);
  }

  Desk& d_;
  render::Console& con_;
  std::string_view name_;
  std::optional<std::filesystem::path> backup_;
  std::vector<Row> rows_;
};

// The failure screen's lines, from column 20 to the frame's edge.
constexpr std::size_t kFailureCells = 58;

// text in lines of at most width cells, broken after a blank where there is
// one, so that a long reason is shown whole inside the frame.
std::vector<std::string> word_lines(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (text.size() - at > width) {
    std::size_t cut = text.rfind(' ', at + width);
    if (cut == std::string::npos || cut <= at) cut = at + width;
    lines.push_back(text.substr(at, cut - at));
    at = text[cut] == ' ' ? cut + 1 : cut;
  }
  lines.push_back(text.substr(at));
  return lines;
}

// "Reading failed at line 3: ...; the rest was not loaded."
std::string sentence(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text + ".";
}

}  // namespace

void LOADMEMORIES(Desk& d, const DataFileContext& ctx, std::string_view file_to_use) {
  render::Console& con = d.ui.con;
  render::work_window(con);
  con.clear();
  // The record the menu's CAT on read as it handed over holds the ten
  // memories; whether it can be trusted is the load's to say.
  datafiles::RadioMemories memories;
  memories.take_cat_on(d.g);
  std::unique_ptr<datafiles::TextFile> file;
  if (auto path = ctx.locate(file_to_use)) file = datafiles::TextFile::open(*path);
  if (!file) {
    datafile_failure(d, {"Cannot find FT-767 memory channel data file.",
                         "Memory channels will NOT be loaded.", "Press return to continue."});
    return;
  }

  Listing listing(d, file_to_use);
  render::BoxFrequencyAlarm alarm(d.ui);
  file->check_stops_with(d.ui.sched);
  const datafiles::BackupPlan plan{ctx.folders.backups(), ctx.clock,
                                   "rigdesk before loading " + datafiles::dos_name(file_to_use)};
  datafiles::LoadResult result;
  std::string note;  // under the listing
  bool redraw = false;
  try {
    result = datafiles::load_memory_file(d.cat, *file, memories, plan, alarm, listing);
  } catch (const link::PortLost& e) {
    if (!d.wait_for_port) throw;
    // What was loaded before the loss is told once the port is back, as a
    // finished load is; leaving while it is gone says nothing more.
    const int cut = listing.cut_by_lost_port();
    if (!d.wait_for_port(e.what())) return;
    redraw = true;
    const std::string during = "Serial port lost during channel " + std::to_string(cut);
    note = cut < 0 ? "Serial port lost during the load: the rest was not loaded."
           : cut == datafiles::kChannelLines - 1 ? during + ", the last: it may not be loaded."
                                                 : during + ": later channels were not loaded.";
  }
  if (result.refused()) {
    std::vector<std::string> lines{"Cannot save the radio's memories first:"};
    for (std::string& l : word_lines(result.why, kFailureCells)) lines.push_back(std::move(l));
    lines.push_back("Memory channels will NOT be loaded.");
    lines.push_back("Press return to continue.");
    datafile_failure(d, lines);
    return;
  }
  // Memory mode's error screen, if it failed, cleared the listing, as the
  // lost-port notice did.
  if (redraw || d.cat.last_failure) listing.redraw();
  // Under the listing, why it holds fewer channels than the file has lines,
  // as memfill says it on stderr; rows left blank would look like a load.
  if (!result.short_by.empty()) note = sentence(result.short_by);
  if (!note.empty()) {
    con.go_to(5, kNoteRow - 1);
    render::colours(con, render::SFG);
    con.write(note.substr(0, 73));
  }

  con.window(1, 1, 80, 25);
  render::PAUSE(d.ui);
  render::PRFKEYS(d.ui.cells);
  render::colours(con, render::DFG);
}

}  // namespace rig::screens
