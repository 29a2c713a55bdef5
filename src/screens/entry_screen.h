// The three screens that read a typed entry (set frequency, programmed step,
// CTCSS tone) share one layout: the screen's name, the box title and the
// box, what stands below it (the band limits, the tone list), the prompt and
// its pointer, the unit beside the field, and the field itself. This draws
// such a screen from its table and reads the entry; each screen then does
// its own checking, answer and sending.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "screens/desk.h"
#include "screens/layout.h"

namespace rig::screens {

struct EntryScreen {
  std::string_view name;  // in the title band
  Text title;             // row 1, then the box
  // Drawn after the box, in the title's colour. Nothing when null.
  void (*content)(Desk&) = nullptr;
  Text prompt;  // row 3; the pointer follows in its colour
  int pointer_col = 0;
  int pointer_count = 0;
  Text unit;  // row 3, beside the field
  int field_col = 0;
  int field_width = 0;  // blanks written before the entry is read
  std::size_t max = 0;  // characters taken
};

// Draws the screen and reads the entry in RFG. Leaves the work window
// selected and RFG on DBG.
std::string run_entry_screen(Desk& d, const EntryScreen& s);

}  // namespace rig::screens
