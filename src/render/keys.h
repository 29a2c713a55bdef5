// The keyboard procedures the screens share: INKEY reads one key byte (the
// main menu's way), READKEY one whole key (the selection screens' way), PAUSE
// shows the pause prompt on the legend row and waits for a key without
// taking it.
#pragma once

#include <cstdint>

#include "render/ui.h"

namespace rig::render {

// Waits for and reads one key into choice, without echo. An ESC with another
// key already waiting behind it gives that key instead and sets fk true; fk
// is left alone in every other case. An extended key arrives as two calls:
// NUL, then its scan code. Throws KeyWaitAbandoned if the wait gives up.
void INKEY(Ui& ui, bool& fk, std::uint8_t& choice);

// One key as the selection screens take it: an extended key (NUL and its
// scan code) is one key, so that its scan code never passes for a letter
// (Left arrow for "K") nor stays queued for the main menu. So is an ESC with
// another key already waiting behind it (Alt+3 as the terminal sends it): the
// extended key of Alt with that key (scan code 122 for Alt+3, 0 for a key
// that has no Alt code).
struct Key {
  std::uint8_t code = 0;  // the character, or the scan code of an extended key
  bool extended = false;
  // The character in upper case (a-z only); 0 for an extended key.
  char upper() const;
};

// Waits for and reads one whole key, without echo. Throws KeyWaitAbandoned
// if the wait gives up.
Key READKEY(Ui& ui);

// In blinking cyan on DBG, window columns 1-80, rows 24-25: clears row 25,
// writes "Any key to continue..." at its column 5, sounds 2000 Hz for 100 ms,
// waits until a key is waiting (the key stays queued for the next read), and
// clears row 25 again. Leaves DFG on DBG and the window at rows 24-25; the
// legend is gone, so the caller redraws it with PRFKEYS and sets its window.
void PAUSE(Ui& ui);

}  // namespace rig::render
