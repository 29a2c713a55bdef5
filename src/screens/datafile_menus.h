// The two data-file menus of the main menu's F1 and F2: one screen over a
// table of its texts and files, and the user's own file (--memory-file,
// --vfo-file) as one more choice below them when there is one: "9" in F1,
// "0" in F2. A key names a file; any other key goes back to the main menu at
// once.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// Draws the menu, and `own` below its files when given, and reads one whole
// key: the file it names, or nullptr.
const FileChoice* run_file_menu(Desk& d, const FileMenu& menu, const FileChoice* own = nullptr);

// The own file's choice: its key, its name as the load shows it (the file's
// name, escaped and shortened to fit) and its menu line ("9. Your own file:
// PATH", the path escaped and shortened in the middle to fit the window).
struct OwnFileChoice {
  std::string name;
  std::string line;
  FileChoice choice() const;
  char key;
};
OwnFileChoice own_file_choice(char key, const std::filesystem::path& path);

// F1: the memory file menu, then LOADMEMORIES of the chosen file.
void SELECTMEMFILE(Desk& d, const DataFileContext& ctx);
// F2: the VFO file menu, then LOADVFO of the chosen file.
void SELECTVFOFILE(Desk& d, const DataFileContext& ctx);

// The failure screen of both loads: the work window cleared, `lines` in
// blinking red from (20, 6), the 1000/800 Hz warble, then one line read from
// the keyboard (ended with Enter). Leaves the work window and DFG on DBG.
void datafile_failure(Desk& d, std::initializer_list<std::string_view> lines);
void datafile_failure(Desk& d, const std::vector<std::string>& lines);

// The line of both loads that names the file: " Using Datafile " in PFG and
// the name in SFG, on the quick status' blue, at (26, 3) of the work window.
void datafile_name_line(render::Console& con, std::string_view name);

}  // namespace rig::screens
