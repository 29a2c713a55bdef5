/*
 * Drives the main menu through two cycles on the station's scheduler, with the snapshot and the
 * key presses queued before the menu starts, then turns the wire log into steps that tests can
 * compare.
 */
#include "screen_run.h"

#include <ostream>

namespace rig::screens::testing {

std::ostream& operator<<(std::ostream& os, const Step& s) {
  return os << s.frame << " (" << s.asked << ")";
}

std::vector<Step> ScreenRun::screen_steps() const {
  // CAT off, CAT on, ..., CAT off, CAT on.
  if (steps.size() < 4) return {};
  // Two exchanges go from each end: of six in all, the middle two remain, and exactly four leave
  // an empty list.
  return {steps.begin() + 2, steps.end() - 2};
}

ScreenRun run_screen(Station& s, char menu_key, const std::vector<std::uint8_t>& keys) {
  const ScreenSet screens = ScreenSet::standard();
  ScreenRun run;
  s.keys.push(static_cast<std::uint8_t>(menu_key));
  const platform::Instant start = s.sched.now();
  s.sched.call_at(start + platform::ms(1500), [&] { run.waiting = s.screen; });
  s.sched.call_at(start + platform::ms(2000), [&] {
    for (auto k : keys) s.keys.push(k);
  });
  MAINMENU(s.desk, screens);
  // Copied before the second cycle, which could draw over the screen's answer.
  run.after = s.screen;
  s.keys.push(',');
  MAINMENU(s.desk, screens);
  for (const WireExchange& x : s.exchanges()) run.steps.push_back({hex(x.frame), x.asked});
  return run;
}

ScreenRun run_entry(Station& s, char menu_key, const std::string& typed) {
  std::vector<std::uint8_t> keys(typed.begin(), typed.end());
  keys.push_back(13);
  return run_screen(s, menu_key, keys);
}

}  // namespace rig::screens::testing
