// The main menu: one cycle per call. CAT off, quick status and menu, one
// accepted key, CAT on, then the key's command: its exchanges, the screen it
// opens, or leaving. Screens plug in through ScreenSet; a screen that is not
// there yet leaves the menu to be shown again. While it waits for the key it
// serves the desk's requests from outside, if it has any.
#pragma once

#include <functional>
#include <map>

#include "screens/desk.h"
#include "screens/menu_table.h"

namespace rig::screens {

class ScreenSet {
 public:
  using Screen = std::function<void(Desk&)>;

  // The operator screens of this folder: radio status, set frequency,
  // programmed step, the four selection screens and the CTCSS tone screen.
  // The data-file screens are added by the program.
  static ScreenSet standard();

  void set(ScreenId id, Screen s) { screens_[id] = std::move(s); }
  bool has(ScreenId id) const { return screens_.count(id) != 0; }
  // Runs the screen; nothing for one that is not there.
  void open(ScreenId id, Desk& d) const;

 private:
  std::map<ScreenId, Screen> screens_;
};

// The texts of the menu, work-window rows 2 to 13 at column 21.
extern const std::array<std::string_view, 12> kMenuLines;

void MAINMENU(Desk& d, const ScreenSet& screens);

// Carries out one command of the table (after the menu has turned CAT on).
void run_menu_command(Desk& d, const ScreenSet& screens, const MenuCommand& c);

}  // namespace rig::screens
