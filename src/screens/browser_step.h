// The VFO browser's cursor rules as a pure step function: where the
// highlight bar goes for each paging key, and what must be drawn for it.
// Paging wraps: page 9 is followed by page 0 and page 0 preceded by page 9,
// so all ten pages (entries 1 to 100) are always reachable.
#pragma once

#include <optional>

namespace rig::screens {

constexpr int kPages = 10;
constexpr int kLinesPerPage = 10;

struct BrowserPos {
  int page = 0;    // 0 to 9
  int barpos = 1;  // 1 to 10: the line of the page under the bar
  int entry() const { return page * kLinesPerPage + barpos; }  // 1 to 100
  friend bool operator==(const BrowserPos&, const BrowserPos&) = default;
};

enum class BrowserKey { Up, Down, PageUp, PageDown };

struct BrowserStep {
  BrowserPos pos;
  bool repage = false;  // the whole page is drawn again, the bar on pos
  // After that: the bar drawn on the new line and the entry the bar left
  // drawn plain again (Up and Down only).
  std::optional<int> bar_entry;
  std::optional<int> plain_entry;
  friend bool operator==(const BrowserStep&, const BrowserStep&) = default;
};

BrowserStep browse_step(BrowserPos from, BrowserKey key);

// The window row (1 to 10) that entry e is drawn on.
constexpr int entry_row(int e) {
  return e % kLinesPerPage == 0 ? kLinesPerPage : e % kLinesPerPage;
}

}  // namespace rig::screens
