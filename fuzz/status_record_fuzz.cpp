// A status record of 1 to 86 bytes from the input, drawn by every screen that
// reads it: the quick status, the radio status screen, and the memory
// selection screen's table and box. Checks that each draws only inside its
// own part of the screen, that every frequency shows as at most three digits,
// a point and five decimals, and that the parts a short record does not
// reach are left out rather than made up from stale bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "link/exchange.h"
#include "platform/keyboard.h"
#include "platform/memory_wire.h"
#include "platform/screen.h"
#include "platform/speaker.h"
#include "platform/virtual_scheduler.h"
#include "render/console.h"
#include "render/direct_write.h"
#include "render/selection_box.h"
#include "render/ui.h"
#include "screens/desk.h"
#include "screens/main_frame.h"
#include "screens/quick_status.h"
#include "screens/selection.h"
#include "screens/status_screen.h"

using namespace rig;
using platform::Screen;

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

struct Quiet final : link::ExchangeReporter {
  void exchange_failed(const TRXCGLO&, const link::ExchangeFailure&) override {}
};

// " 14.25000": blanks, one to three digits, a point, five digits.
bool is_frequency(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  std::size_t whole = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++whole;
  if (whole < 1 || whole > 3 || i >= s.size() || s[i] != '.') return false;
  ++i;
  std::size_t decimals = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++decimals;
  return decimals == 5 && i == s.size();
}

// Each "MHz." (written ten columns after PRFREQ's nine) follows a frequency;
// returns how many there are.
int frequencies(const Screen& s) {
  int n = 0;
  for (int row = 1; row <= Screen::kRows; ++row) {
    const std::string line = s.text(row);
    for (auto p = line.find("MHz."); p != std::string::npos; p = line.find("MHz.", p + 1)) {
      check(p >= 10);
      check(is_frequency(line.substr(p - 10, 9)));
      ++n;
    }
  }
  return n;
}

// Nothing outside columns c1-c2 of rows r1-r2 changed from `before`.
void only_inside(const Screen& before, const Screen& after, int c1, int r1, int c2, int r2) {
  for (int row = 1; row <= Screen::kRows; ++row)
    for (int col = 1; col <= Screen::kCols; ++col)
      if (col < c1 || col > c2 || row < r1 || row > r2)
        check(before.at(col, row) == after.at(col, row));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t len = size < 86 ? size : 86;

  Screen screen;
  platform::VirtualScheduler sched;
  platform::KeyQueue keys;
  platform::SilentSpeaker speaker;
  render::Console con(screen);
  render::ScreenCellWriter cells(screen);
  render::Ui ui{con, cells, speaker, keys, sched};
  auto g = std::make_unique<TRXCGLO>();
  g->station = Station{};
  platform::MemoryWire wire(sched);
  Quiet quiet;
  link::CatLink cat{{*g, wire, sched}, quiet};
  screens::Desk desk{*g, ui, cat};
  g->UPDATE.assign(std::string_view(reinterpret_cast<const char*>(data), len));

  screens::MAINFRAME(ui);
  const Screen framed = screen;

  // The quick status: its corner of the top window, its frequency at column 8.
  screens::QUICKSTAT(ui, *g);
  only_inside(framed, screen, 1, 1, 20, 5);
  check(is_frequency(screen.text(2, 8, 9)));

  // The radio status screen: all but the legend row; the operating frequency
  // from 5 bytes on, the memory rows only from a full record, the VFO and
  // clarifier rows from 26 bytes on.
  screens::STATUSUPDATE(ui, *g, g->UPDATE);
  only_inside(framed, screen, 1, 1, 80, 24);
  const int shown = frequencies(screen);
  check(shown == (len >= 5 ? 1 : 0) + (len >= 26 ? 3 : 0) + (len == 86 ? 10 : 0));

  // The memory selection screen's table in the work window, then the box
  // with each channel's frequency.
  screens::MAINFRAME(ui);
  const Screen before_table = screen;
  con.window(2, 6, 79, 23);
  con.clear();
  screens::memory_screen().content(desk);
  only_inside(before_table, screen, 2, 6, 79, 23);
  check(frequencies(screen) == (len == 86 ? 10 : 0));
  for (const screens::Choice& c : screens::memory_screen().choices) {
    screens::memory_screen().show(desk, c);
    // Window column 59 of the box row: screen column 60, row 5 + kBoxRow.
    check(is_frequency(screen.text(5 + render::kBoxRow, 60, 9)));
  }
  only_inside(before_table, screen, 2, 6, 79, 23);
  return 0;
}
