// The four selection screens as one runner over a table of their
// differences: each picks one setting of the radio with a single key, shows
// the answer in the selection box and sends the matching command. The
// tables are in selection_screens.cpp; the procedures keep their names.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "link/commands.h"
#include "render/keys.h"
#include "screens/desk.h"
#include "screens/layout.h"

namespace rig::screens {

// What one key selects: the text shown in the box and the parameter byte of
// the command.
struct Choice {
  char key = 0;  // upper case
  std::string_view shown;
  std::uint8_t code = 0;
};

struct SelectionScreen {
  std::string_view name;  // in the title band
  // Drawn right after the work window is cleared: the memory table, the band
  // limits. Nothing when null.
  void (*content)(Desk&) = nullptr;
  Text title;                // row 1, then the box
  std::vector<Text> legend;  // row 1
  Text prompt;               // row 3
  int pointer_col = 0;       // the pointer on row 3, in the prompt's colour
  int pointer_count = 0;
  std::vector<Text> waiting;  // row 3, inside the box
  int cursor_col = 0;         // where the cursor waits on row 3
  std::vector<Choice> choices;
  int shown_col = 0;  // where a choice's text goes on row 3, in RFG
  // A screen that reads one key only: any key that is not a choice stands
  // for this one (its text, when not empty, is shown). Without it the screen
  // reads keys until one is a choice.
  std::optional<Choice> otherwise;
  // Shows the answer instead of writing `shown` (the memory screen shows the
  // channel's frequency).
  void (*show)(Desk&, const Choice&) = nullptr;
  link::CatCommand (*command)(std::uint8_t code) = nullptr;
  std::optional<link::CatCommand> then;  // sent after the first, if any
};

// The choice a key makes: letters and digits are taken in upper case; an
// extended key is one key and never a choice. nullptr when the key makes
// none.
const Choice* choose(const SelectionScreen& s, const render::Key& key);

// Draws the screen, reads the key or keys, shows the answer, sends the
// command(s) with DFG on DBG. Leaves the work window selected.
void run_selection(Desk& d, const SelectionScreen& s);

// The four tables.
const SelectionScreen& vfomr_screen();
const SelectionScreen& memory_screen();
const SelectionScreen& mode_screen();
const SelectionScreen& band_mode_screen();

// VFO A, VFO B or memory (menu key "5"). One key: any other than A, B or M
// selects VFO A.
void VFOMRSELECT(Desk& d);
// Memory channel 0 to 9 (menu key "6"), then memory mode.
void MEMSELECT(Desk& d);
// Operating mode (menu key "7").
void MODESELECT(Desk& d);
// Ham bands or general coverage (menu key "8").
void HGSELECT(Desk& d);

}  // namespace rig::screens
