// The VFO browser.
#include "screens/vfo_browser.h"

#include <string>

#include "datafiles/text_file.h"
#include "datafiles/vfo_file.h"
#include "platform/cp437.h"
#include "render/colours.h"
#include "render/keys.h"
#include "render/primitives.h"
#include "render/work_window.h"
#include "screens/browser_step.h"
#include "screens/datafile_menus.h"
#include "screens/vfo_tuning.h"

namespace rig::screens {
namespace {

// Enter and the scan codes of the browser's keys.
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kUp = 72, kPgUp = 73, kEnd = 79, kDown = 80, kPgDn = 81;

constexpr std::size_t kMinShownText = 34;  // a line text of 33 or fewer is not written

std::string key_line(bool not_all) {
  const std::string up_down = std::string(1, char(24)) + "," + char(25);
  const std::string enter = std::string(1, char(17)) + char(196) + char(217);
  if (not_all)  // the shorter form, with room to say the rest was not read
    return "<PgUp> <PgDn> <" + up_down + "> select <" + enter +
           "> set VFO <End> exit  Only the first 100 read";
  return "  <Page Up>  <Page Down>  <" + up_down + "> to select  <" + enter +
         "> to set VFO  <End> to exit";
}

void draw_entry(Desk& d, int e) {
  render::Console& con = d.ui.con;
  con.go_to(2, entry_row(e));
  con.write_int(e, 3);
  const std::string text = record_line_text(d.g.MEMARRAY[static_cast<std::size_t>(e - 1)].view());
  if (text.size() >= kMinShownText) con.write(text);
}

void bar_colours(render::Console& con) {
  con.text_color(render::BFG);
  con.text_background(render::BBG);
}

// Why the reading stopped before the end of the file, as the memory listing
// says it; empty when it did not.
std::string read_note(const datafiles::TextFile& file) {
  if (file.read_error())
    return "Reading failed at line " + std::to_string(file.lines_read()) + ": " +
           file.read_error().message() + "; the rest was not read.";
  if (file.overlong_line())
    return "Line " + std::to_string(file.overlong_line()) +
           " runs on past 1 MiB: not a VFO data file, the rest was not read.";
  return {};
}

constexpr int kNoteRow = 4;  // between the file's name and the column heads
constexpr std::size_t kNoteChars = 73;

// The key line, the column heads and the rule under them, in the work
// window, and the note of a reading that stopped early above the heads.
void legend(Desk& d, bool not_all, const std::string& note) {
  render::Console& con = d.ui.con;
  if (!note.empty()) {
    render::colours(con, render::SFG);
    con.go_to(5, kNoteRow);
    con.write(note.substr(0, kNoteChars));
  }
  render::colours(con, render::DFG);
  con.go_to(2, 18);
  con.write(key_line(not_all));
  con.go_to(5, 5);
  con.write("Record  Freq   Ofs  Mode   ");
  con.go_to(33, 5);
  con.write("Identifier, Description, Notes");
  render::PRLINES(d.ui.cells, "H", 6, 75, 11, 0, render::SBA, render::DBG, 196);
}

}  // namespace

std::string_view record_mode_text(char letter) {
  switch (letter) {
    case 'L':
      return "LSB";
    case 'U':
      return "USB";
    case 'C':
      return "CW ";
    case 'A':
      return "AM ";
    case 'K':
      return "FSK";
    case 'F':
      return "FM ";
    default:
      return "";
  }
}

std::string record_line_text(std::string_view entry) {
  const datafiles::RecordFields f = datafiles::take_record_fields(entry);
  std::string t = "   " + f.dispfreq + "   " + f.offset + "   " +
                  std::string(record_mode_text(f.mode)) + "  " + platform::utf8_to_cp437(f.desc);
  if (t.size() > datafiles::kRecordChars) t.resize(datafiles::kRecordChars);
  return t;
}

void browser_window(render::Console& con) {
  con.window(5, 12, 79, 22);
}

void PRDFPAGE(Desk& d, int page, int record_no, int count) {
  if (record_no > 0) {
    draw_entry(d, record_no);
    return;
  }
  for (int n = 1; n <= count; ++n) draw_entry(d, page * kLinesPerPage + n);
}

void PAGER(Desk& d, int page, int barpos) {
  render::Console& con = d.ui.con;
  render::colours(con, render::PFG);
  con.clear();
  PRDFPAGE(d, page, 0, kLinesPerPage);
  bar_colours(con);
  PRDFPAGE(d, page, page * kLinesPerPage + barpos, 1);
  render::colours(con, render::PFG);
  con.go_to(1, barpos);
}

void LOADVFO(Desk& d, const DataFileContext& ctx, std::string_view file_name) {
  render::Console& con = d.ui.con;
  render::work_window(con);
  con.clear();
  std::unique_ptr<datafiles::TextFile> file;
  if (auto path = ctx.locate(file_name)) file = datafiles::TextFile::open(*path);
  if (!file) {
    datafile_failure(d, {"Cannot find FT-767 VFO database file.", "VFO A will NOT be loaded.",
                         "Press return to continue."});
    return;
  }

  BrowserPos pos;
  datafile_name_line(con, file_name);
  file->check_stops_with(d.ui.sched);
  const datafiles::VfoRead read =
      datafiles::read_vfo_file(*file, d.g.TRXCMEMFILEPARAMS, d.g.MEMARRAY);
  const std::string note = read_note(*file);
  file.reset();
  legend(d, read.not_all, note);

  browser_window(con);
  // A file without records leaves DFG on DBG for this first drawing.
  if (read.records > 0) render::colours(con, render::PFG);
  con.clear();
  PRDFPAGE(d, 0, 0, kLinesPerPage);
  bar_colours(con);
  PRDFPAGE(d, pos.page, pos.entry(), 1);
  con.go_to(1, pos.barpos);

  for (bool display = true; display;) {
    const render::Key key = render::READKEY(d.ui);
    std::optional<BrowserKey> move;
    if (!key.extended) {
      // The command error screen clears the work window: the browser is
      // drawn again, or its page would stay blank until the bar moved.
      if (key.code == kEnter && !SETVFO(d, pos.page, pos.barpos)) {
        render::work_window(con);
        datafile_name_line(con, file_name);
        legend(d, read.not_all, note);
        browser_window(con);
        PAGER(d, pos.page, pos.barpos);
      }
      continue;
    }
    switch (key.code) {
      case kUp:
        move = BrowserKey::Up;
        break;
      case kDown:
        move = BrowserKey::Down;
        break;
      case kPgUp:
        move = BrowserKey::PageUp;
        break;
      case kPgDn:
        move = BrowserKey::PageDown;
        break;
      case kEnd:
        display = false;
        break;
      default:
        break;
    }
    if (!move) continue;
    const BrowserStep step = browse_step(pos, *move);
    pos = step.pos;
    if (step.repage) PAGER(d, pos.page, pos.barpos);
    if (step.bar_entry) {
      bar_colours(con);
      PRDFPAGE(d, pos.page, *step.bar_entry, 1);
      render::colours(con, render::PFG);
      PRDFPAGE(d, pos.page, *step.plain_entry, 1);
      con.go_to(1, pos.barpos);
    }
  }
  render::work_window(con);
  render::colours(con, render::DFG);
}

}  // namespace rig::screens
