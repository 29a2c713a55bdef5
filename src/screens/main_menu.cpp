/*
 * One call of MAINMENU is one cycle: CAT off, menu drawn, a menu key awaited, CAT on, the command
 * run. Screens are reached through a ScreenSet by their id, so others can be added without the
 * menu knowing them. While it waits, requests from outside may use the radio. Quitting only sets
 * QUITFLAG, which the caller has to check.
 */
#include "screens/main_menu.h"

#include <string>

#include "common/cat_frames.h"
#include "render/colours.h"
#include "render/keys.h"
#include "render/primitives.h"
#include "screens/cat_state.h"
#include "screens/ctcss_screen.h"
#include "screens/main_frame.h"
#include "screens/prog_step.h"
#include "screens/quick_status.h"
#include "screens/selection.h"
#include "screens/set_freq.h"
#include "screens/status_screen.h"

namespace rig::screens {

const std::array<std::string_view, 12> kMenuLines = {
    "1    Display radio status screen",
    "2    Set Operating frequency",
    "3    Programmed frequency Step DOWN",
    "4    Programmed frequency Step UP",
    "5    Select VFO A/B/Memory",
    "6    Select Memory channel",
    "7    Set Operating Mode",
    "8    Select Ham Bands/General Coverage",
    "9    Set CTCSS Tone frequencies",
    "0    Turn off Split, Clarifier, Offset",
    "+    Step UP 10 Hertz in frequency",
    "-    Step DN 10 Hertz in frequency",
};

// The data-file screens are not in this set; add_datafile_screens puts them in.
ScreenSet ScreenSet::standard() {
  ScreenSet s;
  s.set(ScreenId::Status, [](Desk& d) { CHECKSTATUS(d, CHECK); });
  s.set(ScreenId::SetFreq, SETFREQ);
  s.set(ScreenId::ProgStep, PROGSTEP);
  s.set(ScreenId::VfoMr, VFOMRSELECT);
  s.set(ScreenId::MemSelect, MEMSELECT);
  s.set(ScreenId::ModeSelect, MODESELECT);
  s.set(ScreenId::HamGen, HGSELECT);
  s.set(ScreenId::Ctcss, CTCSSTONESET);
  return s;
}

// An id with no screen set does nothing, so its key just ends the menu cycle.
void ScreenSet::open(ScreenId id, Desk& d) const {
  auto it = screens_.find(id);
  if (it != screens_.end()) it->second(d);
}

void run_menu_command(Desk& d, const ScreenSet& screens, const MenuCommand& c) {
  switch (c.kind) {
    case MenuCommand::Kind::Exchanges:
      for (int i = 0; i < c.count; ++i)
        link::CATSEND(d.cat, c.exchanges[static_cast<std::size_t>(i)]);
      break;
    case MenuCommand::Kind::Screen:
      // Set before the screen opens, so that the screen finds the direction already there; a
      // command without one leaves the flag as it was.
      if (c.downflag) d.g.DOWNFLAG = *c.downflag;
      screens.open(c.screen, d);
      break;
    case MenuCommand::Kind::Quit:
      d.g.QUITFLAG = true;
      break;
    case MenuCommand::Kind::Nothing:
      break;
  }
}

namespace {

// "Choice " fills columns 13 to 19 and the first triangle 20, so the cursor waits on the blank at
// 21.
constexpr int kChoiceCol = 21, kChoiceRow = 16;  // between the two triangles

// Carries out the outside requests that wait for the radio, a bracket at a
// time, until a key is waiting; the operator's key goes first.
void serve_until_key(Desk& d) {
  // Needs d.remote to be set; MAINMENU checks that before the call.
  render::Console& con = d.ui.con;
  for (;;) {
    d.ui.sched.wait_until([&] { return d.ui.keys.key_waiting() || d.remote->pending(); });
    // Tested again because the wait ends for either reason: with both a key and a request there,
    // the key wins and the request stays pending.
    if (d.ui.keys.key_waiting() || !d.remote->pending()) return;
    d.remote->serve();
    // The requests may have changed the state shown at the top. The window, colours and cursor are
    // then put back for the key wait.
    QUICKSTAT(d.ui, d.g);
    con.window(2, 6, 79, 23);
    con.text_color(render::RFG);
    con.text_background(render::DBG);
    con.go_to(kChoiceCol, kChoiceRow);
  }
}

}  // namespace

void MAINMENU(Desk& d, const ScreenSet& screens) {
  render::Console& con = d.ui.con;
  TURNCATOFF(d);
  PRFRAMEEDGES(d.ui.cells);  // a screen's joints in the frame go
  con.window(1, 1, 80, 5);
  render::PRMESSAGE(con, "                 Main Menu                 ", 4);
  QUICKSTAT(d.ui, d.g);

  con.window(2, 6, 79, 23);
  con.clear();
  con.text_color(render::RFG);
  con.text_background(render::DBG);
  for (std::size_t i = 0; i < kMenuLines.size(); ++i) {
    con.go_to(21, static_cast<int>(i) + 2);
    con.write(kMenuLines[i]);
  }
  con.go_to(13, kChoiceRow);
  con.write(std::string("Choice ") + static_cast<char>(16) + ' ' + static_cast<char>(17));
  con.go_to(kChoiceCol, kChoiceRow);

  bool fk = false;
  std::uint8_t choice = 0;
  if (d.remote) d.remote->radio_free(true);
  do {
    if (d.remote) serve_until_key(d);
    render::INKEY(d.ui, fk, choice);
  } while (!is_menu_key(choice));
  // Withdrawn before TURNCATON, so that the radio is not offered to outside requests while the
  // command uses it.
  if (d.remote) d.remote->radio_free(false);

  TURNCATON(d);
  // The dereference relies on the loop above, which ends only with a code that is_menu_key
  // accepts.
  run_menu_command(d, screens, *menu_command(choice));
}

}  // namespace rig::screens
