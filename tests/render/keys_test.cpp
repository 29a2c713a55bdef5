// INKEY's ESC rule and the pause prompt, and the band-limits table.
#include "render/keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "desk.h"
#include "render/band_limits.h"
#include "render/colours.h"
#include "render/primitives.h"

namespace rig::render {
namespace {

using testing::attr_of;
using testing::Desk;

// Runs the key readers and the band-limits table against a Desk, whose screen, key queue, speaker
// and scheduler can be inspected. Keys are queued before the call or pushed by callbacks at set
// times, so a routine that waits is fed while it is waiting. The checks then read what the call
// left behind, such as cells, colours, unread keys and the clock.
TEST(Inkey, EscWithAKeyWaitingGivesThatKeyAndSetsFk) {
  struct Case {
    std::vector<std::uint8_t> queued;
    bool fk_before;
    std::uint8_t choice;
    bool fk_after;
    std::size_t left;
  } cases[] = {
      {{27, 'a'}, false, 'a', true, 0},  // ESC then a queued key
      {{27}, false, 27, false, 0},       // ESC alone
      {{'x', 'y'}, true, 'x', true, 1},  // FK is only ever set, never cleared
      {{'x'}, false, 'x', false, 0},
      {{0, 59}, false, 0, false, 1},  // F1: NUL first, the scan code next
      {{27, 0, 59}, false, 0, true, 1},
  };
  for (const Case& c : cases) {
    Desk d;
    for (std::uint8_t k : c.queued) d.keys.push(k);
    bool fk = c.fk_before;
    // 0xFF matches none of the expected choices, so a call that never writes choice fails even in
    // the rows that expect 0.
    std::uint8_t choice = 0xFF;
    INKEY(d.ui, fk, choice);
    EXPECT_EQ(choice, c.choice) << int(c.queued[0]) << " x" << c.queued.size();
    EXPECT_EQ(fk, c.fk_after);
    // INKEY takes at most two keys: from {27, 0, 59} it drops ESC, gives 0 and leaves 59 for the
    // next read.
    EXPECT_EQ(d.keys.size(), c.left);
  }
}

TEST(Inkey, EscIsTakenAloneWhenTheNextKeyComesLater) {
  Desk d;
  d.sched.call_after(platform::ms(200), [&] { d.keys.push(27); });
  d.sched.call_after(platform::ms(201), [&] { d.keys.push('a'); });
  bool fk = false;
  std::uint8_t choice = 0;
  INKEY(d.ui, fk, choice);
  EXPECT_EQ(choice, 27);
  EXPECT_FALSE(fk);
  // 'a' is due 1 ms later, so a clock at 200 shows that INKEY returned as soon as ESC came and did
  // not wait for a follower.
  EXPECT_EQ(d.sched.now(), platform::ms(200));
}

TEST(Pause, PromptsOnLegendRowBeepsAndLeavesTheKeyQueued) {
  Desk d;
  PRFKEYS(d.cells);
  d.work_window();
  std::string prompt, prompt_attrs;
  // The prompt has to be read during the wait, because PAUSE blanks the row before it returns.
  d.sched.call_after(platform::ms(1000), [&] {
    prompt = d.screen.text(25);
    prompt_attrs = d.screen.attrs(25, 5, 1);
  });
  d.sched.call_after(platform::ms(5000), [&] { d.keys.push('1'); });
  PAUSE(d.ui);

  EXPECT_EQ(prompt, "    Any key to continue..." + std::string(54, ' '));
  EXPECT_EQ(prompt_attrs, std::string(1, static_cast<char>(attr_of(kPauseFg, DBG))));
  ASSERT_EQ(d.speaker.tones().size(), 1u);
  EXPECT_EQ(d.speaker.tones()[0].hz, 2000);
  EXPECT_EQ(d.speaker.tones()[0].length, platform::ms(100));
  EXPECT_EQ(d.sched.now(), platform::ms(5000));
  EXPECT_EQ(d.keys.size(), 1u);  // the key is for the next reader
  EXPECT_EQ(d.screen.text(25), std::string(80, ' '));
  // PAUSE leaves its own two-row window current, so a caller that goes back to the work window
  // must select it again.
  EXPECT_EQ(d.con.current_window(), (Window{1, 24, 80, 25}));
  EXPECT_EQ(d.con.attr(), attr_of(DFG, DBG));
}

TEST(BandLimits, HeadingsInCurrentColoursRowsInRfgAndRuleOnRow11) {
  Desk d;
  d.work_window();
  d.con.clear();
  d.con.text_color(DFG);
  PRBANDLIMITS(d.ui);
  // Work-window (c, r) is screen (c + 1, r + 5).
  EXPECT_EQ(d.screen.text(10, 15, 4), "Band");
  EXPECT_EQ(d.screen.text(10, 28, 17), "Legal Band Limits");
  EXPECT_EQ(d.screen.text(10, 51, 23), "Transmitter Band Limits");
  EXPECT_EQ(d.attr(15, 10), attr_of(DFG, DBG));
  EXPECT_EQ(d.screen.text(11, 6, 70), std::string(70, '\xC4'));
  EXPECT_EQ(d.screen.attrs(11, 6, 70), std::string(70, static_cast<char>(SBA)));
  EXPECT_EQ(d.ch(5, 11), ' ');
  EXPECT_EQ(d.ch(76, 11), ' ');
  EXPECT_EQ(d.screen.text(12, 11, 36), "160 Meters      1.800 -   2.000 MHz.");
  EXPECT_EQ(d.screen.text(12, 53, 20), "1.5 -   1.99999 MHz.");
  EXPECT_EQ(d.screen.text(15, 12, 35), "30 Meters     10.000 -  10.150 MHz.");
  EXPECT_EQ(d.screen.text(15, 52, 21), "10.0 -  10.49999 MHz.");
  EXPECT_EQ(d.screen.text(23, 12, 35), "70 Cm.       420.000 - 450.000 MHz.");
  EXPECT_EQ(d.screen.text(23, 51, 22), "430.0 - 439.99999 MHz.");
  EXPECT_EQ(d.attr(12, 23), attr_of(RFG, DBG));
  // The row colour stays current after the call; the DFG set before it is not restored.
  EXPECT_EQ(d.con.attr(), attr_of(RFG, DBG));
}

}  // namespace
}  // namespace rig::render
