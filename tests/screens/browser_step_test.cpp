// The VFO browser's cursor rules: each key from the places where it wraps
// and from the middle of a page, as a table, and a walk over all 100 entries.
#include "screens/browser_step.h"

#include <gtest/gtest.h>

#include <set>

namespace rig::screens {

std::ostream& operator<<(std::ostream& os, const BrowserPos& p) {
  return os << "page " << p.page << " line " << p.barpos;
}

namespace {

TEST(BrowseStep, EachKeyMovesTheBarAndSaysWhatToDraw) {
  using K = BrowserKey;
  struct Case {
    BrowserPos from;
    K key;
    BrowserStep want;
  };
  const Case cases[] = {
      // Up: the line below is drawn plain; from line 1 to line 10 of the page before.
      {{0, 5}, K::Up, {{0, 4}, false, 4, 5}},
      {{0, 2}, K::Up, {{0, 1}, false, 1, 2}},
      {{0, 1}, K::Up, {{9, 10}, true, 100, 91}},  // record 1 to record 100
      {{4, 1}, K::Up, {{3, 10}, true, 40, 31}},
      // Down: the line above; from line 10 to line 1 of the page after.
      {{3, 4}, K::Down, {{3, 5}, false, 35, 34}},
      {{0, 10}, K::Down, {{1, 1}, true, 11, 20}},
      {{9, 10}, K::Down, {{0, 1}, true, 1, 10}},  // record 100 to record 1
      // Page Up: line 10 of the page before; Page Down: line 1 of the next.
      {{4, 7}, K::PageUp, {{3, 10}, true, {}, {}}},
      {{0, 3}, K::PageUp, {{9, 10}, true, {}, {}}},
      {{4, 7}, K::PageDown, {{5, 1}, true, {}, {}}},
      {{9, 3}, K::PageDown, {{0, 1}, true, {}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " key " << static_cast<int>(c.key));
    const BrowserStep got = browse_step(c.from, c.key);
    EXPECT_EQ(got.pos, c.want.pos) << got.pos;
    EXPECT_EQ(got.repage, c.want.repage);
    EXPECT_EQ(got.bar_entry, c.want.bar_entry);
    EXPECT_EQ(got.plain_entry, c.want.plain_entry);
  }
}

TEST(BrowseStep, DownAndUpEachVisitEveryEntryOnceAndComeBackRound) {
  for (BrowserKey key : {BrowserKey::Down, BrowserKey::Up}) {
    const BrowserKey back = key == BrowserKey::Down ? BrowserKey::Up : BrowserKey::Down;
    BrowserPos p;
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) {
      const BrowserPos before = p;
      p = browse_step(p, key).pos;
      seen.insert(p.entry());
      EXPECT_EQ(browse_step(p, back).pos, before);  // the opposite key undoes it
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_EQ(p, (BrowserPos{0, 1}));
  }
  EXPECT_EQ(entry_row(10), 10);
  EXPECT_EQ(entry_row(31), 1);
  EXPECT_EQ(entry_row(100), 10);
}

}  // namespace
}  // namespace rig::screens
