// The command error screen: alarm, hex dumps of command and echo, the ring
// flushed before the key wait, the clock held still until the screen is done.
#include "screens/command_error.h"

#include <gtest/gtest.h>

#include "common/cat_frames.h"
#include "common/messages.h"
#include "render/colours.h"
#include "station.h"

namespace rig::screens {
namespace {

using testing::attr_of;
using testing::Station;

TEST(CommandErrorScreen, WrongEchoShowsBothDumpsHoldsTheClockAndFlushesBeforeTheWait) {
  Station s;
  s.clock.INITCLOCK(s.sched);
  s.sched.advance(platform::ms(1500));
  const std::string clock_before = s.text(3, 65, 14);
  ASSERT_NE(clock_before.find("UTC"), std::string::npos);

  s.g.UPDATE = STRING86{0x11, 0x22};
  s.radio.faults().wrong_echo_every = 1;
  struct Seen {
    std::string clock, title, inst, echo, below, prompt;
    std::uint8_t title_attr = 0;
    bool clockflag = true;
    int unread = -1;
    bool ring_zero = false;
  } seen;
  // Well into the key wait: 4 s after the start.
  s.sched.call_after(platform::ms(4000), [&] {
    seen.clock = s.text(3, 65, 14);
    seen.title = s.text(12, 34, 17);
    seen.title_attr = s.attr(34, 12);
    seen.inst = s.text(14, 32, 21);
    seen.echo = s.text(15, 32, 21);
    for (int row = 16; row <= 23; ++row) seen.below += s.text(row, 2, 78);
    seen.prompt = s.text(25, 5, 22);
    seen.clockflag = s.g.CLOCKFLAG;
    seen.unread = s.g.UNREAD;
    seen.ring_zero = true;
    for (auto b : s.g.BUFFER) seen.ring_zero = seen.ring_zero && b == 0;
  });
  s.type_at(platform::ms(8000), "x");
  s.speaker.clear();
  EXPECT_FALSE(link::CATSEND(s.cat, link::cmd::CHECK));

  EXPECT_EQ(seen.title, msg::CMDERR);
  EXPECT_EQ(seen.title_attr, attr_of(render::EFG, render::EBG));
  EXPECT_EQ(seen.inst, "Inst:  00 00 00 00 01");
  EXPECT_EQ(seen.echo, "Echo:  00 00 00 00 02");
  // A wrong echo is all in the two dumps: nothing more on the screen.
  EXPECT_EQ(seen.below, std::string(8 * 78, ' '));
  EXPECT_EQ(seen.prompt, msg::ANY_KEY);
  EXPECT_EQ(seen.clock, clock_before);
  EXPECT_FALSE(seen.clockflag);
  EXPECT_EQ(seen.unread, 0);
  EXPECT_TRUE(seen.ring_zero);

  // Five cycles of 3000/2400 Hz, then the pause's 2000 Hz.
  const auto& tones = s.speaker.tones();
  ASSERT_EQ(tones.size(), 11u);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(tones[static_cast<std::size_t>(i)].hz, i % 2 ? 2400 : 3000);
  EXPECT_EQ(tones[10].hz, 2000);

  // Afterwards: the record as it was, the key still queued, the work window
  // blank, the legend back, and the clock going again.
  EXPECT_EQ(s.g.UPDATE.length(), 2u);
  EXPECT_EQ(s.keys.size(), 1u);
  EXPECT_TRUE(s.g.CLOCKFLAG);
  for (int row = 6; row <= 23; ++row) EXPECT_EQ(s.text(row, 2, 78), std::string(78, ' ')) << row;
  EXPECT_EQ(s.text(25, 1, 8), "1 DF\x1AMem");
  EXPECT_EQ(s.errors.shown(), 1);
  s.sched.advance(platform::ms(1100));
  EXPECT_NE(s.text(3, 65, 14), clock_before);
}

TEST(CommandErrorScreen, RadioThatSaysNothingIsNamedAsSuch) {
  Station s;
  s.radio.faults().no_answer = true;
  std::string inst, echo, why;
  s.sched.call_after(platform::ms(2000), [&] {
    inst = s.text(14, 32, 21);
    echo = s.text(15, 32, 21);
    why = s.text(17);
    s.type("x");
  });
  EXPECT_FALSE(link::CATSEND(s.cat, link::cmd::UP10HZ));
  EXPECT_EQ(inst, "Inst:  00 00 00 00 02");
  EXPECT_EQ(echo, "Echo:  00 00 00 00 00");
  EXPECT_NE(why.find("No answer from radio"), std::string::npos);
}

}  // namespace
}  // namespace rig::screens
