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

// CATSEND does not return until the error screen is finished, so what the screen shows meanwhile
// is read by a callback on the virtual clock and judged after the call.
TEST(CommandErrorScreen, WrongEchoShowsBothDumpsHoldsTheClockAndFlushesBeforeTheWait) {
  Station s;
  s.clock.INITCLOCK(s.sched);
  s.sched.advance(platform::ms(1500));
  const std::string clock_before = s.text(3, 65, 14);
  ASSERT_NE(clock_before.find("UTC"), std::string::npos);

  // A two-byte record is enough to recognise: its length must still be 2 once the failed exchange
  // is over.
  s.g.UPDATE = STRING86{0x11, 0x22};
  s.radio.faults().wrong_echo_every = 1;
  // The defaults of the last three fields are the opposite of what is expected, so the test fails
  // if the callback never runs.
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
    // text takes the row first, attr the column first: both calls read the title at row 12, column
    // 34.
    seen.title_attr = s.attr(34, 12);
    seen.inst = s.text(14, 32, 21);
    seen.echo = s.text(15, 32, 21);
    for (int row = 16; row <= 23; ++row) seen.below += s.text(row, 2, 78);
    seen.prompt = s.text(25, 5, 22);
    seen.clockflag = s.g.CLOCKFLAG;
    seen.unread = s.g.UNREAD;
    // Starts true and is ANDed with each byte, so a single non-zero byte left in the ring turns it
    // false.
    seen.ring_zero = true;
    for (auto b : s.g.BUFFER) seen.ring_zero = seen.ring_zero && b == 0;
  });
  // The key has to come after the snapshot, since it ends the wait and the screen is then cleared.
  s.type_at(platform::ms(8000), "x");
  s.speaker.clear();
  EXPECT_FALSE(link::CATSEND(s.cat, link::cmd::CHECK));

  EXPECT_EQ(seen.title, msg::CMDERR);
  EXPECT_EQ(seen.title_attr, attr_of(render::EFG, render::EBG));
  EXPECT_EQ(seen.inst, "Inst:  00 00 00 00 01");
  EXPECT_EQ(seen.echo, "Echo:  00 00 00 00 02");
  // A wrong echo is all in the two dumps: nothing more on the screen but
  // the key line every error screen ends with, on row 22.
  const std::string key_line = "F10 leaves rigdesk, any other key goes on.";
  // Rows 16 to 23 were joined at 78 characters each, so row 22 begins after six rows, at offset
  // 468, and row 23 at 546.
  const std::size_t row22 = 6 * 78;
  EXPECT_EQ(seen.below.substr(0, row22), std::string(row22, ' '));
  // The joined text starts at column 2, so offset 19 in the row is column 21.
  EXPECT_EQ(seen.below.substr(row22, 78).find(key_line), 19u) << seen.below.substr(row22, 78);
  EXPECT_EQ(seen.below.substr(row22 + 78), std::string(78, ' '));
  EXPECT_EQ(seen.prompt, msg::ANY_KEY);
  EXPECT_EQ(seen.clock, clock_before);
  EXPECT_FALSE(seen.clockflag);
  EXPECT_EQ(seen.unread, 0);
  EXPECT_TRUE(seen.ring_zero);

  // Five cycles of 3000/2400 Hz, then the pause's 2000 Hz.
  const auto& tones = s.speaker.tones();
  // Two tones for each of the five cycles and one for the pause make 11; even indexes hold 3000
  // Hz, odd ones 2400 Hz.
  ASSERT_EQ(tones.size(), 11u);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(tones[static_cast<std::size_t>(i)].hz, i % 2 ? 2400 : 3000);
  EXPECT_EQ(tones[10].hz, 2000);

  // Afterwards: the record as it was, the key still queued, the work window
  // blank, the legend back, and the clock going again.
  EXPECT_EQ(s.g.UPDATE.length(), 2u);
  // The wait ends on seeing the key but does not take it, so the key is left for whoever reads
  // next.
  EXPECT_EQ(s.keys.size(), 1u);
  EXPECT_TRUE(s.g.CLOCKFLAG);
  for (int row = 6; row <= 23; ++row) EXPECT_EQ(s.text(row, 2, 78), std::string(78, ' ')) << row;
  EXPECT_EQ(s.text(25, 1, 8), "1 DF\x1AMem");
  EXPECT_EQ(s.errors.shown(), 1);
  // More than a second, so that the seconds shown must have changed if the clock is running.
  s.sched.advance(platform::ms(1100));
  EXPECT_NE(s.text(3, 65, 14), clock_before);
}

TEST(CommandErrorScreen, RadioThatSaysNothingIsNamedAsSuch) {
  Station s;
  s.radio.faults().no_answer = true;
  std::string inst, echo, why;
  // The rows are read before the key is typed, as the key lets the screen go.
  s.sched.call_after(platform::ms(2000), [&] {
    inst = s.text(14, 32, 21);
    echo = s.text(15, 32, 21);
    why = s.text(17);
    s.type("x");
  });
  EXPECT_FALSE(link::CATSEND(s.cat, link::cmd::UP10HZ));
  EXPECT_EQ(inst, "Inst:  00 00 00 00 02");
  // With no echo received, the dump still shows five bytes, all zero.
  EXPECT_EQ(echo, "Echo:  00 00 00 00 00");
  EXPECT_NE(why.find("No answer from radio"), std::string::npos);
}

TEST(CommandErrorScreen, EveryKindOfFailureEndsWithTheSameKeyLine) {
  const std::string key_line = "F10 leaves rigdesk, any other key goes on.";
  struct Case {
    const char* name;
    std::function<void(sim::RadioSim&)> fault;
  } cases[] = {
      {"no answer", [](sim::RadioSim& r) { r.faults().no_answer = true; }},
      {"no reply", [](sim::RadioSim& r) { r.faults().no_reply = true; }},
      {"wrong echo", [](sim::RadioSim& r) { r.faults().wrong_echo_every = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Station s;
    c.fault(s.radio);
    s.errors.set_port("/dev/ttyUSB0");
    std::string row22 = "none";
    s.sched.call_after(platform::ms(1500), [&] {
      row22 = s.text(22);
      s.type("x");
    });
    EXPECT_FALSE(link::CATSEND(s.cat, link::cmd::CHECK));
    EXPECT_NE(row22.find(key_line), std::string::npos) << row22;
  }
}

TEST(CommandErrorScreen, NoAnswerNamesThePortAndWhatToCheckInsideTheFrame) {
  // At 116 characters this path is wider than the 80-column screen, so it can only be shown
  // shortened.
  const std::string by_id =
      "/dev/serial/by-id/usb-Silicon_Labs_CP2102N_USB_to_UART_Bridge_Controller_"
      "5a3f1c2e9b7dea11a0c3f2e1d4b5a6c7-if00-port0";
  for (const std::string& port :
       {std::string("/dev/ttyUSB0"), by_id, std::string("/dev/tty\x1b[2J")}) {
    SCOPED_TRACE(port);
    Station s;
    s.screen.clear(platform::Cell{'#', 0x07});  // what the frame would be
    s.radio.faults().no_answer = true;
    s.errors.set_port(port);
    std::vector<std::string> rows;
    s.sched.call_after(platform::ms(2000), [&] {
      for (int row = 19; row <= 22; ++row) rows.push_back(s.text(row));
      s.type("x");
    });
    EXPECT_FALSE(link::CATSEND(s.cat, link::cmd::CATON));
    // Must stop the test here: if the callback never ran, the indexing below would read past the
    // end of an empty vector.
    ASSERT_EQ(rows.size(), 4u);
    for (const std::string& row : rows) {
      // Columns 1 and 80 are the frame's: nothing is written there.
      EXPECT_EQ(row.front(), '#') << row;
      EXPECT_EQ(row.back(), '#') << row;
    }
    // The long path keeps its beginning and its end with dots at the cut; the escape byte becomes
    // the four visible characters \x1B.
    const std::string shown = port == by_id            ? "on /dev/serial/by-id/usb-Silicon_Lab..."
                              : port == "/dev/ttyUSB0" ? "on /dev/ttyUSB0"
                                                       : "on /dev/tty\\x1B[2J";
    EXPECT_NE(rows[0].find(shown), std::string::npos) << rows[0];
    if (port == by_id) {
      // The closing # is the untouched cell of column 80, which pins the end of the path to column
      // 79.
      EXPECT_NE(rows[0].find("...2e9b7dea11a0c3f2e1d4b5a6c7-if00-port0#"), std::string::npos)
          << rows[0];
    }
    EXPECT_EQ(rows[0].find('\x1b'), std::string::npos);
    EXPECT_NE(rows[1].find("Check that the radio is on and that its CAT cable is in this port."),
              std::string::npos);
    EXPECT_NE(rows[2].find("rigdesk --list-ports lists the ports."), std::string::npos);
    EXPECT_NE(rows[3].find("F10 leaves rigdesk, any other key goes on."), std::string::npos);
  }
}

TEST(CommandErrorScreen, F10OrDTakenAtTheScreenLeavesAndAnyOtherKeyStaysQueued) {
  struct Case {
    // Held as a string because an extended key is a zero byte and then its scan code; the explicit
    // length 2 keeps the zero from ending the literal.
    std::string key;
    bool leaves;
    // Counted in bytes, not keys: F9 left in the queue counts as 2, while F10 is taken whole and
    // leaves 0.
    std::size_t queued_after;
  } cases[] = {
      {std::string("\0D", 2), true, 0},
      {"D", true, 0},
      {"d", false, 1},
      {std::string("\0C", 2), false, 2},  // F9
      {"2", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.key));
    Station s;
    s.radio.faults().no_answer = true;
    s.type_at(platform::ms(2000), c.key);
    bool left = false;
    // Leaving is reported by an exception thrown through CATSEND, not by its return value, so the
    // clock flag and the legend must be restored on that path too.
    try {
      link::CATSEND(s.cat, link::cmd::CHECK);
    } catch (const LeaveRequested&) {
      left = true;
    }
    EXPECT_EQ(left, c.leaves);
    EXPECT_EQ(s.keys.size(), c.queued_after);
    EXPECT_TRUE(s.g.CLOCKFLAG);
    EXPECT_EQ(s.text(25, 1, 8), "1 DF\x1AMem");  // the legend is back either way
  }
  // Silenced (the shutdown of an operator who has left), nothing is shown
  // and nothing is waited for.
  Station s;
  s.radio.faults().no_answer = true;
  s.errors.silence();
  EXPECT_FALSE(link::CATSEND(s.cat, link::cmd::CATOFF));
  EXPECT_EQ(s.errors.shown(), 0);
  EXPECT_EQ(s.text(12, 34, 17), std::string(17, ' '));
  // No key is typed in this part, so a return within a second of virtual time shows that no key
  // was waited for.
  EXPECT_LT(s.sched.now(), platform::ms(1000));
}

}  // namespace
}  // namespace rig::screens
