// The VFO browser's cursor rules.
#include "screens/browser_step.h"

namespace rig::screens {
namespace {

int prev_page(int p) {
  return p == 0 ? kPages - 1 : p - 1;
}
int next_page(int p) {
  return p == kPages - 1 ? 0 : p + 1;
}

}  // namespace

BrowserStep browse_step(BrowserPos from, BrowserKey key) {
  BrowserStep s;
  BrowserPos& p = s.pos;
  p = from;
  switch (key) {
    case BrowserKey::Up:
      if (--p.barpos == 0) {
        p.barpos = kLinesPerPage;
        p.page = prev_page(p.page);
        s.repage = true;
      }
      s.bar_entry = p.entry();
      // The line below the bar; from line 10 that is line 1 of the page.
      s.plain_entry = p.page * kLinesPerPage + (p.barpos == kLinesPerPage ? 1 : p.barpos + 1);
      break;
    case BrowserKey::Down:
      if (++p.barpos == kLinesPerPage + 1) {
        p.barpos = 1;
        p.page = next_page(p.page);
        s.repage = true;
      }
      s.bar_entry = p.entry();
      // The line above the bar; from line 1 that is line 10 of the page.
      s.plain_entry = p.page * kLinesPerPage + (p.barpos == 1 ? kLinesPerPage : p.barpos - 1);
      break;
    case BrowserKey::PageUp:
      p = {prev_page(p.page), kLinesPerPage};
      s.repage = true;
      break;
    case BrowserKey::PageDown:
      p = {next_page(p.page), 1};
      s.repage = true;
      break;
  }
  return s;
}

}  // namespace rig::screens
