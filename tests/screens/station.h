// The screens' world on virtual time: a cell screen, console, keyboard and
// recording speaker, the state block, the clock, and the CAT link over an
// in-memory wire to the radio simulator. Keys can be pushed at scheduled
// times, and the exchanges the program made are read back from the wire.
#pragma once

#include <string>
#include <vector>

#include "clock/clock.h"
#include "clock/time_of_day.h"
#include "common/trxcglo.h"
#include "link/exchange.h"
#include "link/serial_driver.h"
#include "platform/keyboard.h"
#include "platform/memory_wire.h"
#include "platform/screen.h"
#include "platform/speaker.h"
#include "platform/virtual_scheduler.h"
#include "render/console.h"
#include "render/direct_write.h"
#include "render/ui.h"
#include "screens/command_error.h"
#include "screens/desk.h"
#include "sim/radio_sim.h"
#include "support/simulated_radio.h"
#include "support/wire_exchanges.h"

namespace rig::screens::testing {

using rig::testing::hex;
using rig::testing::wire_exchanges;
using rig::testing::WireExchange;

struct Station : rig::testing::SimulatedRadio {
  platform::Screen screen;
  platform::KeyQueue keys;
  platform::RecordingSpeaker speaker{sched};
  render::Console con{screen};
  render::ScreenCellWriter cells{screen};
  render::Ui ui{con, cells, speaker, keys, sched};
  TRXCGLO g;
  CommandErrorScreen errors{ui};
  link::CatLink cat{link::Port{g, wire, sched}, errors};
  Desk desk{g, ui, cat};
  link::OpenPort port{cat.port};
  // 13:05:09 local at the start.
  clock::SchedulerTimeOfDay time_of_day{sched, 13 * 3600 + 5 * 60 + 9};
  clock::Clock clock{g, cells, time_of_day};

  Station() {
    // The usual station whatever this build was configured for; a test that
    // needs another sets it.
    g.station = rig::Station{};
  }
  ~Station() { clock.RESTOREOLDTIMER(); }

  // Keys pushed now; an extended key as NUL and its scan code.
  void type(std::string_view s) {
    for (char c : s) keys.push(static_cast<std::uint8_t>(c));
  }
  void fkey(int n) { keys.push_extended(static_cast<std::uint8_t>(platform::scan::F1 + n - 1)); }
  // A key pushed `after` from now.
  void type_at(platform::Duration after, std::string s) {
    sched.call_after(after, [this, s] { type(s); });
  }

  // Exchanges on the wire since the log was last cleared.
  std::vector<WireExchange> exchanges() const;
  // Just the commands, as "00 00 00 00 02" strings.
  std::vector<std::string> commands() const;

  std::string text(int row, int col = 1, int len = 80) const { return screen.text(row, col, len); }
  std::uint8_t attr(int col, int row) const { return screen.at(col, row).attr; }
  std::uint8_t ch(int col, int row) const { return screen.at(col, row).ch; }
};

inline std::uint8_t attr_of(int fg, int bg) {
  return static_cast<std::uint8_t>((fg % 16) | (fg >= 16 ? 0x80 : 0) | ((bg % 8) << 4));
}

}  // namespace rig::screens::testing
