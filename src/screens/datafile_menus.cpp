// The memory and VFO data-file menus.
#include "screens/datafile_menus.h"

#include <array>
#include <optional>

#include "platform/printable.h"
#include "render/colours.h"
#include "render/keys.h"
#include "render/primitives.h"
#include "render/tones.h"
#include "render/work_window.h"
#include "screens/memory_load.h"
#include "screens/vfo_browser.h"

namespace rig::screens {
namespace {

// The keys here must stay clear of '9', which SELECTMEMFILE gives the user's own file:
// run_file_menu searches the table first, so a sample with that key would hide it.
constexpr std::array<FileChoice, 8> kMemoryFiles{{
    {'1', "TRXCDEF .MEM", "1. Default FT-767GX memory setup program."},
    {'2', "TRXCPAK .MEM", "2. HF/VHF Packet frequencies program."},
    {'3', "TRXC2MR .MEM", "3. Two meter FM voice repeaters program."},
    {'4', "TRXCCWB .MEM", "4. HAM HF/VHF CW subbands program."},
    {'5', "TRXCPHB .MEM", "5. HAM HF/VHF/UHF phone subbands program."},
    {'6', "TRXCFAX .MEM", "6. Commercial FAX frequencies program."},
    {'7', "TRXCRTY .MEM", "7. Commercial RTTY frequencies program."},
    {'8', "TRXCAMT .MEM", "8. Commercial AMTOR/SITOR frequencies program."},
}};

// All nine digits from '1' are taken, so SELECTVFOFILE gives the own file '0'.
constexpr std::array<FileChoice, 9> kVfoFiles{{
    {'1', "TRXC2MR .DAT", "1. Two Meter FM Voice Repeaters."},
    {'2', "TRXCTTA .DAT", "2. RTTY press frequencies 2.024 - 14.565 MHz."},
    {'3', "TRXCTTB .DAT", "3. RTTY press frequencies 14.568 - 19.280 MHz."},
    {'4', "TRXCTTC .DAT", "4. RTTY press frequencies 19.565 - 25.337 MHz."},
    {'5', "TRXCSWA .DAT", "5. International Shortwave  2.000 - 11.500 MHz."},
    {'6', "TRXCSWB .DAT", "6. International Shortwave 11.600 - 28.000 MHz."},
    {'7', "TRXC25M .DAT", "7. 25 Meter Shortwave Band 11.700 - 11.975 MHz."},
    {'8', "TRXC31M .DAT", "8. 31 Meter Shortwave Band  9.500 -  9.775 MHz."},
    {'9', "TRXCAMB .DAT", "9. AM Broadcast Band 0.550 - 1.600 MHz."},
}};

}  // namespace

const FileMenu& memory_file_menu() {
  // The blanks around the title wipe what is left of a wider screen name on that row. The menu
  // keeps only a span of the table, which stays valid because the table is static.
  static const FileMenu m{"     Load Memories from Database File     ",
                          "Choose a Memory Datafile:", kMemoryFiles};
  return m;
}

const FileMenu& vfo_file_menu() {
  static const FileMenu m{"     Load VFO A from Database File     ",
                          "Choose a VFO Datafile:", kVfoFiles};
  return m;
}

namespace {

constexpr std::size_t kMenuLineWidth = 58;  // from column 20 to the window's edge
// The name line starts at column 26 and its lead takes 16 cells, so a name of 30 fills columns 42
// to 71 and the closing blank falls on 72.
constexpr std::size_t kNameWidth = 30;      // after " Using Datafile " on the name line

}  // namespace

// The result holds views into this object's strings, so the object must outlive it and must not be
// moved or changed meanwhile.
FileChoice OwnFileChoice::choice() const {
  return {key, name, line};
}

OwnFileChoice own_file_choice(char key, const std::filesystem::path& path) {
  OwnFileChoice own{};
  own.key = key;
  own.name =
      platform::shorten_middle(platform::printable_cells(path.filename().native()), kNameWidth);
  // For key '9' the lead is 18 characters, which leaves 58 - 18 = 40 cells for the path.
  const std::string lead = std::string(1, key) + ". Your own file: ";
  own.line = lead + platform::shorten_middle(platform::printable_cells(path.native()),
                                             kMenuLineWidth - lead.size());
  return own;
}

// The pointer returned is into the menu's table or is `own` itself, so the caller can tell the two
// apart by address.
const FileChoice* run_file_menu(Desk& d, const FileMenu& menu, const FileChoice* own) {
  render::Console& con = d.ui.con;
  render::colours(con, render::DFG);
  con.window(2, 2, 79, 4);
  render::PRMESSAGE(con, menu.title, 3);
  render::work_window(con);
  con.clear();
  render::PRMESSAGE(con, menu.choose, 2);
  render::colours(con, render::RFG);
  int row = 4;
  for (const FileChoice& f : menu.files) {
    con.go_to(20, row++);
    con.write(f.line);
  }
  // `row` now stands one past the last sample: row 12 after the eight memory files, row 13 after
  // the nine VFO files.
  if (own) {
    con.go_to(20, row);
    con.write(own->line);
  }
  render::colours(con, render::DFG);
  con.go_to(55, 2);
  // A whole key: an extended key is one key, so its scan code cannot pass
  // for a menu key of the main menu afterwards.
  const render::Key key = render::READKEY(d.ui);
  if (key.extended) return nullptr;
  for (const FileChoice& f : menu.files)
    if (key.code == static_cast<std::uint8_t>(f.key)) return &f;
  if (own && key.code == static_cast<std::uint8_t>(own->key)) return own;
  return nullptr;
}

namespace {

// A menu and the load of what was chosen: a sample by its name in the
// folders, the own file by its path.
template <class Load>
void select_file(Desk& d, const DataFileContext& ctx, const FileMenu& menu, char own_key,
                 const std::filesystem::path& own_path, Load load) {
  // `own` holds the strings and `own_choice` the views into them. Both live to the end of the
  // function, and the views are taken only once the strings are in their final place.
  std::optional<OwnFileChoice> own;
  FileChoice own_choice{};
  if (!own_path.empty()) {
    own = own_file_choice(own_key, own_path);
    own_choice = own->choice();
  }
  const FileChoice* f = run_file_menu(d, menu, own ? &own_choice : nullptr);
  if (!f) return;
  // Compared by address and not by name, since an own file may bear the same name as a sample.
  if (f != &own_choice) {
    load(d, ctx, f->name);
    return;
  }
  // The path goes into a copy, so that exact_file lasts for this one load and the next sample is
  // looked up in the folders again.
  DataFileContext exact = ctx;
  exact.exact_file = own_path;
  // This name is only for show, as it may be escaped and shortened; locate() ignores it while
  // exact_file is set.
  load(d, exact, own->name);
}

}  // namespace

void SELECTMEMFILE(Desk& d, const DataFileContext& ctx) {
  select_file(d, ctx, memory_file_menu(), '9', ctx.own_memory_file, LOADMEMORIES);
}

void SELECTVFOFILE(Desk& d, const DataFileContext& ctx) {
  select_file(d, ctx, vfo_file_menu(), '0', ctx.own_vfo_file, LOADVFO);
}

void datafile_failure(Desk& d, std::initializer_list<std::string_view> lines) {
  datafile_failure(d, std::vector<std::string>(lines.begin(), lines.end()));
}

// Lines are neither wrapped nor shortened here, so the caller must keep them short enough to fit
// from column 20.
void datafile_failure(Desk& d, const std::vector<std::string>& lines) {
  render::Console& con = d.ui.con;
  render::work_window(con);
  render::colours(con, render::DFG);
  con.clear();
  con.text_color(20);  // blinking red
  con.text_background(render::DBG);
  int row = 6;
  for (const std::string& l : lines) {
    con.go_to(20, row++);
    con.write(l);
  }
  render::WARBLE(d.ui.sound(), 1000, 800);
  // The text read is dropped; the read only holds the screen until Enter.
  con.readln(d.ui.keys, d.ui.sched);
  render::work_window(con);
  render::colours(con, render::DFG);
}

void datafile_name_line(render::Console& con, std::string_view name) {
  con.go_to(26, 3);
  con.text_color(render::PFG);
  con.text_background(render::kQuickStatusBg);
  con.write(" Using Datafile ");
  con.text_color(render::SFG);
  // The blank after the name closes the coloured bar evenly with the one before " Using ".
  con.write(std::string(name) + " ");
}

}  // namespace rig::screens
