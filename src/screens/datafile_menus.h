// The two data-file menus of the main menu's F1 and F2: one screen over a
// table of its texts and files. A key names a file; any other key goes back
// to the main menu at once.
#pragma once

#include <span>
#include <string_view>

#include "screens/datafile_context.h"
#include "screens/desk.h"

namespace rig::screens {

struct FileChoice {
  char key;
  std::string_view name;  // the DOS name, base filled out with blanks
  std::string_view line;  // the menu line
};

struct FileMenu {
  std::string_view title;   // on row 3 of the window of columns 2-79, rows 2-4
  std::string_view choose;  // on row 2 of the work window
  std::span<const FileChoice> files;
};

const FileMenu& memory_file_menu();
const FileMenu& vfo_file_menu();

// Draws the menu and reads one whole key: the file it names, or nullptr.
const FileChoice* run_file_menu(Desk& d, const FileMenu& menu);

// F1: the memory file menu, then LOADMEMORIES of the chosen file.
void SELECTMEMFILE(Desk& d, const DataFileContext& ctx);
// F2: the VFO file menu, then LOADVFO of the chosen file.
void SELECTVFOFILE(Desk& d, const DataFileContext& ctx);

// The failure screen of both loads: the work window cleared, `lines` in
// blinking red from (20, 6), the 1000/800 Hz warble, then one line read from
// the keyboard (ended with Enter). Leaves the work window and DFG on DBG.
void datafile_failure(Desk& d, std::initializer_list<std::string_view> lines);

// The line of both loads that names the file: " Using Datafile " in PFG and
// the name in SFG, on the quick status' blue, at (26, 3) of the work window.
void datafile_name_line(render::Console& con, std::string_view name);

}  // namespace rig::screens
