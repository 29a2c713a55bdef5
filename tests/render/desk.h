// A screen, console, keyboard, speaker and virtual clock wired together as
// the program wires them, for the render tests.
#pragma once

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/speaker.h"
#include "platform/virtual_scheduler.h"
#include "render/console.h"
#include "render/direct_write.h"
#include "render/ui.h"

namespace rig::render::testing {

struct Desk {
  platform::Screen screen;
  platform::VirtualScheduler sched;
  platform::KeyQueue keys;
  platform::RecordingSpeaker speaker{sched};
  Console con{screen};
  ScreenCellWriter cells{screen};
  Ui ui{con, cells, speaker, keys, sched};

  std::uint8_t ch(int col, int row) const { return screen.at(col, row).ch; }
  std::uint8_t attr(int col, int row) const { return screen.at(col, row).attr; }
  // Fills the whole screen with a marker, so that untouched cells show.
  void fill(char c = '.', std::uint8_t a = 0x11) {
    screen.clear(platform::Cell{static_cast<std::uint8_t>(c), a});
  }
  void work_window() { con.window(2, 6, 79, 23); }
};

inline std::uint8_t attr_of(int fg, int bg) {
  return static_cast<std::uint8_t>((fg % 16) | (fg >= 16 ? 0x80 : 0) | ((bg % 8) << 4));
}

}  // namespace rig::render::testing
