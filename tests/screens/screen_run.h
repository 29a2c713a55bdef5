// One main-menu cycle that opens a screen, as the operator uses it: the menu
// key at once, the screen's keys two seconds in (after CAT off and CAT on,
// once the screen waits), a snapshot of the screen while it waits, then a
// second cycle ended by "," so that the reply length of the screen's last
// exchange shows on the wire.
#pragma once

#include <string>
#include <vector>

#include "platform/screen.h"
#include "screens/main_menu.h"
#include "station.h"

namespace rig::screens::testing {

struct Step {
  std::string frame;
  int asked;
  friend bool operator==(const Step&, const Step&) = default;
};
std::ostream& operator<<(std::ostream& os, const Step& s);

struct ScreenRun {
  platform::Screen waiting;  // the screen as it waited for the keys
  platform::Screen after;    // the screen when it had returned
  std::vector<Step> steps;   // every exchange of both cycles
  // The screen's own exchanges: those between the first cycle's CAT on and
  // the second cycle's CAT off.
  std::vector<Step> screen_steps() const;
};

// keys: the screen's keys as bytes (an extended key as 0 and its scan code).
ScreenRun run_screen(Station& s, char menu_key, const std::vector<std::uint8_t>& keys);
// The same with typed text, Enter added at the end.
ScreenRun run_entry(Station& s, char menu_key, const std::string& typed);

}  // namespace rig::screens::testing
