// The whole program on virtual time against the simulator: start-up and
// shutdown sequences, the command line's effect, a radio that does not
// answer, a serial port lost and found again, and a stop request.
#include "controller/rigdesk_app.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "common/messages.h"
#include "controller/options.h"
#include "platform/exit_codes.h"
#include "rig.h"

namespace rig::controller {
namespace {

using testing::kF10;
using testing::Rig;

const std::string kCatOn = "00 00 00 00 00";
const std::string kCatOff = "00 00 00 01 00";
const std::string kAclr = "00 00 00 80 0A";

Options parse(std::vector<std::string> args) {
  const auto r = parse_command_line(args);
  EXPECT_EQ(r.action, ParsedCommandLine::Action::Run) << r.error;
  return r.options;
}

// Watches the work window's rows 8 and 9 (screen rows 13 and 14) for the
// closing message and keeps what they showed.
struct ClosingWatch {
  std::string row13, row14;
  platform::Instant seen{-1};
  void start(Rig& r) {
    id = r.sched.call_every(platform::ms(5), [this, &r] {
      if (seen.count() < 0 && r.text(14).find("Port ") != std::string::npos) {
        row13 = r.text(13);
        row14 = r.text(14);
        seen = r.sched.now();
      }
    });
  }
  platform::Scheduler::TimerId id = 0;
};

TEST(RigDesk, StartsUpRunsOneMenuCycleAndShutsDownWhenF10ComesFirstInBothLengthSets) {
  // Against a radio that answers ACLR as asked (26 bytes) and one that answers
  // it with 5, as its documentation says: no error screen either way.
  for (const auto lengths : {sim::ReplyLengths::AsAsked, sim::ReplyLengths::Manual}) {
    SCOPED_TRACE(lengths == sim::ReplyLengths::Manual ? "manual lengths" : "full lengths");
    Rig r;
    r.radio.set_reply_lengths(lengths);
    std::string menu_row7, cat_state, clock_local, clock_utc;
    r.at(platform::ms(2500), [&] {
      menu_row7 = r.text(7, 22, 32);
      cat_state = r.text(4, 65, 14);
      clock_local = r.text(2, 65, 14);
      clock_utc = r.text(3, 65, 14);
    });
    r.type_at(platform::ms(3000), kF10);
    ClosingWatch closing;
    closing.start(r);
    EXPECT_EQ(r.run(), exitcode::OK);
    const platform::Instant ended = r.sched.now();
    r.sched.cancel(closing.id);

    // CAT on and ACLR at start-up, CAT off for the menu and on for the key,
    // CAT off at the end.
    const auto x = r.exchanges();
    ASSERT_EQ(r.commands(), (std::vector<std::string>{kCatOn, kAclr, kCatOff, kCatOn, kCatOff}));
    EXPECT_EQ(x[0].asked, 86);
    EXPECT_EQ(x[1].asked, 26);
    EXPECT_EQ(x[1].short_reply, lengths == sim::ReplyLengths::Manual);
    EXPECT_EQ(x[3].asked, 86);
    EXPECT_EQ(r.desk->error_screen().shown(), 0);
    EXPECT_EQ(r.radio.state().status & 0x80, 0);  // the radio's CAT is off again

    EXPECT_EQ(menu_row7, "1    Display radio status screen");
    EXPECT_EQ(cat_state, msg::CAT_OFF);
    EXPECT_EQ(clock_local, "  1:05 PM EST ");
    EXPECT_EQ(clock_utc.substr(0, 7), "  1805:");

    // The closing message, the peep before its second line, 800 ms, then a
    // blank screen.
    EXPECT_EQ(closing.row13.substr(23, 37), "Restoring the normal timer interrupt.");
    EXPECT_EQ(closing.row14.substr(30, 21), "Port COM1: closed OK.");
    EXPECT_GE(ended - closing.seen, platform::ms(795));
    ASSERT_FALSE(r.speaker.tones().empty());
    EXPECT_EQ(r.speaker.tones().back().hz, 1500);
    EXPECT_EQ(r.speaker.tones().back().length, platform::ms(30));
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(r.text(row), std::string(80, ' ')) << row;
    // The clock's tick is gone: nothing is drawn any more.
    r.sched.advance(platform::ms(3000));
    EXPECT_EQ(r.text(2), std::string(80, ' '));
    EXPECT_FALSE(r.desk->port_open());
  }
}

TEST(RigDesk, CommandLineChoosesPortZoneAndScreen) {
  struct Case {
    std::vector<std::string> args;
    int comport;
    std::uint16_t combase;
    int comvec, irqm, timezone;
    const char* tz;
    const char* local;  // clock row 2
    const char* utc;    // clock row 3, first 7 characters
    std::uint16_t screenseg;
  } cases[] = {
      {{}, 1, 0x3F8, 0x0C, 0x10, 5, " EST ", "  1:05 PM EST ", "  1805:", 0xB800},
      {{"/2"}, 2, 0x2F8, 0x0B, 0x08, 5, " EST ", "  1:05 PM EST ", "  1805:", 0xB800},
      {{"/2", "/D"}, 2, 0x2F8, 0x0B, 0x08, 4, " EDT ", "  1:05 PM EDT ", "  1705:", 0xB800},
      {{"/D"}, 1, 0x3F8, 0x0C, 0x10, 5, " EST ", "  1:05 PM EST ", "  1805:", 0xB800},
      {{"1", "/d"}, 1, 0x3F8, 0x0C, 0x10, 4, " EDT ", "  1:05 PM EDT ", "  1705:", 0xB800},
      {{"/d", "/2"}, 1, 0x3F8, 0x0C, 0x10, 5, " EST ", "  1:05 PM EST ", "  1805:", 0xB800},
      {{"--tz-label", "CET", "--utc-offset", "-1"},
       1,
       0x3F8,
       0x0C,
       0x10,
       -1,
       " CET ",
       "  1:05 PM CET ",
       "  1205:",
       0xB800},
      // The hours given already include daylight time: /d takes none off.
      {{"--tz-label", "CEST", "--utc-offset", "-2", "1", "/d"},
       1,
       0x3F8,
       0x0C,
       0x10,
       -2,
       " CEST ",
       "  1:05 PM CEST ",
       "  1105:",
       0xB800},
      {{"--utc-offset", "4", "1", "/d"},
       1,
       0x3F8,
       0x0C,
       0x10,
       4,
       " EDT ",
       "  1:05 PM EDT ",
       "  1705:",
       0xB800},
      {{"--no-color"}, 1, 0x3F8, 0x0C, 0x10, 5, " EST ", "  1:05 PM EST ", "  1805:", 0xB000},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const auto& a : c.args) name += a + " ";
    SCOPED_TRACE(name);
    Rig r;
    std::string local, utc;
    r.at(platform::ms(2500), [&] {
      local = r.text(2, 65, static_cast<int>(std::string(c.local).size()));
      utc = r.text(3, 65, 7);
    });
    r.type_at(platform::ms(3000), "D");
    ClosingWatch closing;
    closing.start(r);
    EXPECT_EQ(r.run(parse(c.args)), exitcode::OK);
    r.sched.cancel(closing.id);
    const TRXCGLO& g = r.desk->globals();
    EXPECT_EQ(g.COMPORT, c.comport);
    EXPECT_EQ(g.COMBASE, c.combase);
    EXPECT_EQ(g.COMVEC, c.comvec);
    EXPECT_EQ(g.IRQM, c.irqm);
    EXPECT_EQ(g.TIMEZONE, c.timezone);
    EXPECT_EQ(g.TZ, c.tz);
    EXPECT_EQ(g.SCREENSEG, c.screenseg);
    EXPECT_EQ(local, c.local);
    EXPECT_EQ(utc, c.utc);
    EXPECT_EQ(closing.row14.substr(30, 21),
              "Port COM" + std::to_string(c.comport) + ": closed OK.");
  }
}

TEST(RigDesk, TheClosingLineNamesThePortReallyUsed) {
  struct Case {
    std::vector<std::string> args;
    const char* line;  // from screen column 31 of row 14
  } cases[] = {
      {{}, "Port COM1: closed OK."},
      {{"/2"}, "Port COM2: closed OK."},
      {{"--port", "/dev/ttyTEST"}, "Port /dev/ttyTEST: closed OK."},
      {{"--simulate"}, "Port /dev/ttyTEST (simulator): closed OK."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "COM1" : c.args[0]);
    Rig r;
    r.type_at(platform::ms(2000), kF10);
    ClosingWatch closing;
    closing.start(r);
    EXPECT_EQ(r.run(parse(c.args)), exitcode::OK);
    r.sched.cancel(closing.id);
    EXPECT_EQ(closing.row14.substr(30, std::string(c.line).size() + 1), std::string(c.line) + " ");
  }
}

// The system's zone is India's (IST, UTC+5:30) or New York's in summer
// (EDT): the clock takes it unless the command line fixes the hours to UTC.
// /d is the DOS program's EDT, never an hour off the system's zone.
TEST(RigDesk, TheClockTakesTheSystemsZoneUnlessTheCommandLineFixesIt) {
  struct Case {
    clock::Zone system;
    std::vector<std::string> args;
    int timezone, tzminutes;
    const char* local;  // clock row 2
    const char* utc;    // clock row 3, first 7 characters
  } cases[] = {
      {{"IST", -19800}, {}, -5, -30, "  1:05 PM IST ", "  0735:"},
      {{"IST", -19800}, {"--tz-label", "IN"}, -5, -30, "  1:05 PM IN ", "  0735:"},
      {{"IST", -19800}, {"--utc-offset", "-5"}, -5, 0, "  1:05 PM EST ", "  0805:"},
      {{"IST", -19800}, {"1", "/d"}, 4, 0, "  1:05 PM EDT ", "  1705:"},
      {{"EDT", 14400}, {}, 4, 0, "  1:05 PM EDT ", "  1705:"},
      {{"EDT", 14400}, {"1", "/d"}, 4, 0, "  1:05 PM EDT ", "  1705:"},
      {{"EDT", 14400}, {"--utc-offset", "4", "1", "/d"}, 4, 0, "  1:05 PM EDT ", "  1705:"},
  };
  for (const Case& c : cases) {
    std::string name = c.system.abbreviation + ": ";
    for (const auto& a : c.args) name += a + " ";
    SCOPED_TRACE(name);
    Rig r;
    r.time_of_day.set_zone(c.system);
    std::string local, utc;
    r.at(platform::ms(2500), [&] {
      local = r.text(2, 65, static_cast<int>(std::string(c.local).size()));
      utc = r.text(3, 65, 7);
    });
    r.type_at(platform::ms(3000), "D");
    EXPECT_EQ(r.run(parse(c.args)), exitcode::OK);
    const TRXCGLO& g = r.desk->globals();
    EXPECT_EQ(g.TIMEZONE, c.timezone);
    EXPECT_EQ(g.TZMINUTES, c.tzminutes);
    EXPECT_EQ(local, c.local);
    EXPECT_EQ(utc, c.utc);
  }
}

TEST(RigDesk, WithNoRadioEachExchangeShowsTheErrorScreenAndStartUpGoesOn) {
  Rig r;
  r.radio.faults().no_answer = true;
  // The key that ends the first error screen stays queued: the next error
  // screens pass at once, and the menu reads it and ignores it.
  r.type_at(platform::ms(1000), "x");
  r.type_at(platform::ms(10000), kF10);
  r.type_at(platform::ms(12000), "y");
  ClosingWatch closing;
  closing.start(r);
  // A run in which the radio never answered is no success.
  EXPECT_EQ(r.run(), exitcode::EXCHANGE_FAILED);
  r.sched.cancel(closing.id);
  // The shutdown's CAT off is tried again three times, and never confirmed.
  EXPECT_EQ(r.commands(), (std::vector<std::string>{kCatOn, kAclr, kCatOff, kCatOn, kCatOff,
                                                    kCatOff, kCatOff, kCatOff}));
  for (const auto& x : r.exchanges()) EXPECT_EQ(x.asked, -1);  // none acknowledged
  // Four before the shutdown; the shutdown's CAT off and its retries show
  // one, after the last.
  EXPECT_EQ(r.desk->error_screen().shown(), 5);
  EXPECT_EQ(r.desk->globals().UPDATE.length(), 0u);
  EXPECT_EQ(closing.row14.substr(30, 21), "Port COM1: closed OK.");
  EXPECT_TRUE(r.desk->cat_off_unconfirmed());
}

TEST(RigDesk, FirstContactWithASilentRadioShowsNoMadeUpStatusAndF10OnTheErrorScreenLeaves) {
  // The operator goes on past the first error screens to the menu: its quick
  // status has labels and no values, for the radio never said any.
  {
    Rig r;
    r.radio.faults().no_answer = true;
    r.type_at(platform::ms(1000), "x");
    std::string quick;
    r.at(platform::ms(9000), [&] {
      for (int row = 2; row <= 4; ++row) quick += r.text(row, 3, 15) + "|";
    });
    // F10 in the menu turns CAT on first, which fails: F10 on that screen
    // leaves without one more.
    r.type_at(platform::ms(10000), kF10);
    r.type_at(platform::ms(12000), kF10);
    EXPECT_EQ(r.run(), exitcode::EXCHANGE_FAILED);
    EXPECT_EQ(quick, "Freq:          |Active:        |Mode:          |");
    // The shutdown's CAT off, never confirmed, is tried again three times.
    EXPECT_EQ(r.commands(), (std::vector<std::string>{kCatOn, kAclr, kCatOff, kCatOn, kCatOff,
                                                      kCatOff, kCatOff, kCatOff}));
    EXPECT_EQ(r.desk->error_screen().shown(), 4);
  }
  // F10 on the first error screen leaves: CAT off is still tried, and its
  // failure shows no second screen.
  Rig r;
  r.radio.faults().no_answer = true;
  std::string on_port;
  r.at(platform::ms(1500), [&] { on_port = r.text(19); });
  r.type_at(platform::ms(2000), kF10);
  ClosingWatch closing;
  closing.start(r);
  EXPECT_EQ(r.run(), exitcode::EXCHANGE_FAILED);
  r.sched.cancel(closing.id);
  EXPECT_NE(on_port.find("on /dev/ttyTEST"), std::string::npos) << on_port;
  EXPECT_EQ(r.commands(), (std::vector<std::string>{kCatOn, kCatOff, kCatOff, kCatOff, kCatOff}));
  EXPECT_EQ(r.desk->error_screen().shown(), 1);
  EXPECT_EQ(r.keys.size(), 0u);
  EXPECT_EQ(closing.row14.substr(30, 21), "Port COM1: closed OK.");
  // A radio that answered once and then fell silent: the same F10 leaves,
  // but a CAT off it never confirmed is no success either.
  Rig answered;
  answered.at(platform::ms(2500), [&] { answered.radio.faults().no_answer = true; });
  answered.type_at(platform::ms(2600), "0");  // a command the silent radio fails
  answered.type_at(platform::ms(5000), kF10);
  EXPECT_EQ(answered.run(), exitcode::EXCHANGE_FAILED);
  EXPECT_EQ(answered.desk->error_screen().shown(), 1);
  EXPECT_TRUE(answered.desk->cat_off_unconfirmed());
}

// The shutdown's CAT off that fails is tried again at once, once the line is
// quiet, with no error screen waiting for a key before it; only a CAT off
// that never went through is shown, after its last try, and ends the run as
// a failure.
TEST(RigDesk, AFailedCatOffAtShutdownIsTriedAgainBeforeAnyScreenAndShownOnlyIfNeverConfirmed) {
  struct Case {
    const char* what;
    int bad;  // CAT off echoes spoilt from F10 on (0: every one)
    int exit_code;
    int screens;
  };
  const Case cases[] = {
      {"one spoilt echo", 1, exitcode::OK, 0},
      {"every echo spoilt", 0, exitcode::EXCHANGE_FAILED, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    r.type_at(platform::ms(3000), kF10);
    r.at(platform::ms(3000), [&] {
      r.radio.faults().corrupt_echo = sim::EchoFault{"CATOFF", c.bad};
    });
    // Each CAT off on the line, with how many error screens were up by then.
    std::vector<int> shown_at_cat_off;
    long seen = 0;
    const auto watch = r.sched.call_every(platform::ms(1), [&] {
      const auto& names = r.radio.counters().seen;
      const auto it = names.find("CATOFF");
      const long now = it == names.end() ? 0 : it->second;
      for (; seen < now; ++seen) shown_at_cat_off.push_back(r.desk->error_screen().shown());
    });
    // Enter for the one screen: the key is read only after the last try.
    r.type_at(platform::ms(9000), "\r");
    EXPECT_EQ(r.run(), c.exit_code);
    r.sched.cancel(watch);
    const int tries = c.bad == 1 ? 2 : 1 + link::kCatOffRetries;
    // The menu's CAT off, then the shutdown's tries.
    ASSERT_EQ(shown_at_cat_off.size(), 1u + tries);
    for (int shown : shown_at_cat_off) EXPECT_EQ(shown, 0);
    EXPECT_EQ(r.desk->error_screen().shown(), c.screens);
    EXPECT_EQ(r.desk->cat_off_unconfirmed(), c.bad != 1);
    EXPECT_EQ(static_cast<bool>(r.radio.state().status & sim::flag::CATS), c.bad != 1);
  }
}

TEST(RigDesk, LostPortIsWaitedForAndOpenedAgainThenCatGoesOn) {
  Rig r;
  r.at(platform::ms(2000), [&] {
    r.wire.set_lost(true);
    r.opener.present = false;
    r.keys.push('+');
  });
  std::string row12, row16, cat_area;
  r.at(platform::ms(5000), [&] {
    row12 = r.text(12, 2, 78);
    row16 = r.text(16, 2, 78);
    cat_area = r.text(4, 65, 14);
    r.opener.present = true;
  });
  std::string menu_again;
  r.at(platform::ms(10000), [&] { menu_again = r.text(7, 22, 32); });
  r.type_at(platform::ms(11000), kF10);
  ClosingWatch closing;
  closing.start(r);
  EXPECT_EQ(r.run(), exitcode::OK);
  r.sched.cancel(closing.id);

  EXPECT_NE(row12.find("Serial port /dev/ttyTEST lost: waiting for it to come back. F10 leaves."),
            std::string::npos)
      << row12;
  EXPECT_NE(row16.find("(line lost)"), std::string::npos) << row16;
  EXPECT_EQ(r.desk->reopened(), 1);
  EXPECT_GE(r.opener.tries, 4);  // the first open, then about once a second
  // Nothing went on the line while it was lost; the "+" was dropped with it.
  for (const auto& b : r.wire.log()) {
    EXPECT_FALSE(b.to_radio && b.at >= platform::ms(2000) && b.at < platform::ms(5000))
        << b.at.count();
  }
  EXPECT_EQ(r.commands(),
            (std::vector<std::string>{kCatOn, kAclr, kCatOff, kCatOn, kCatOff, kCatOn, kCatOff}));
  EXPECT_EQ(menu_again, "1    Display radio status screen");
  EXPECT_EQ(r.desk->error_screen().shown(), 0);
  EXPECT_EQ(closing.row14.substr(30, 21), "Port COM1: closed OK.");
  EXPECT_FALSE(r.desk->cat_off_unconfirmed());
}

TEST(RigDesk, TheLostPortNoticeFitsAByIdPathWithEachMessageOnItsOwnRowAndTheReasonShown) {
  Rig r;
  r.opener.name =
      "/dev/serial/by-id/usb-Silicon_Labs_CP2102N_USB_to_UART_Bridge_Controller_"
      "5a3f1c2e9b7dea11a0c3f2e1d4b5a6c7-if00-port0";
  r.at(platform::ms(2000), [&] {
    r.wire.set_lost(true, "read " + r.opener.name + ": Input/output error");
    r.opener.present = false;
  });
  std::vector<std::string> rows;
  r.at(platform::ms(5000), [&] {
    for (int row = 11; row <= 17; ++row) rows.push_back(r.text(row));
  });
  r.type_at(platform::ms(6000), kF10);
  EXPECT_EQ(r.run(), exitcode::PORT_LOST);
  ASSERT_EQ(rows.size(), 7u);
  for (const std::string& row : rows) {
    // The frame's edges stay: nothing runs into them or past them.
    EXPECT_EQ(static_cast<unsigned char>(row.front()), 186) << row;
    EXPECT_EQ(static_cast<unsigned char>(row.back()), 186) << row;
  }
  const auto trimmed = [](std::string s) {
    s = s.substr(1, 78);
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  };
  EXPECT_EQ(trimmed(rows[0]), "");
  const std::string lost = trimmed(rows[1]);
  EXPECT_TRUE(lost.starts_with("Serial port /dev/serial/by-id/usb-Silic...")) << lost;
  EXPECT_TRUE(lost.ends_with("-if00-port0 lost.")) << lost;
  EXPECT_EQ(trimmed(rows[2]), "");
  EXPECT_EQ(trimmed(rows[3]), "Waiting for it to come back. F10 leaves.");
  EXPECT_EQ(trimmed(rows[4]), "");
  const std::string reason = trimmed(rows[5]);
  EXPECT_TRUE(reason.starts_with("(read /dev/serial/by-id/")) << reason;
  EXPECT_TRUE(reason.ends_with("port0: Input/output error)")) << reason;
  EXPECT_EQ(trimmed(rows[6]), "");
}

TEST(RigDesk, PortLostWhileTheMenuWaitsIsShownAtOnceAndF10LeavesWithoutAnyExchangeAsPortLost) {
  Rig r;
  r.at(platform::ms(2000), [&] {
    r.wire.set_lost(true);
    r.opener.present = false;
  });
  std::string row12;
  r.at(platform::ms(2100), [&] { row12 = r.text(12); });
  r.type_at(platform::ms(4500), "a" + kF10);  // other keys are ignored
  ClosingWatch closing;
  closing.start(r);
  EXPECT_EQ(r.run(), exitcode::PORT_LOST);
  r.sched.cancel(closing.id);
  EXPECT_EQ(r.commands(), (std::vector<std::string>{kCatOn, kAclr, kCatOff}));
  EXPECT_NE(row12.find("Serial port /dev/ttyTEST lost"), std::string::npos) << row12;
  EXPECT_EQ(closing.row14.substr(30, 16), "Port COM1: lost.");
  EXPECT_EQ(r.desk->reopened(), 0);
  EXPECT_FALSE(r.desk->cat_off_unconfirmed());  // lost after a CAT off the radio answered
}

// Lost inside a key's bracket, after its CAT on went out: nothing can turn
// CAT off, and the end says the radio may still be in CAT mode, by F10 or
// by a stop alike. A port that comes back has CAT turned off as usual.
TEST(RigDesk, APortLostInsideABracketAndNeverBackLeavesCatOffUnconfirmed) {
  for (bool by_stop : {false, true}) {
    SCOPED_TRACE(by_stop ? "a stop" : "F10");
    Rig r;
    r.at(platform::ms(2000), [&] { r.keys.push('+'); });
    r.at(platform::ms(2100), [&] {
      r.wire.set_lost(true);
      r.opener.present = false;
    });
    if (by_stop)
      r.at(platform::ms(4500), [&] { r.sched.request_stop(); });
    else
      r.type_at(platform::ms(4500), kF10);
    EXPECT_EQ(r.run(), by_stop ? exitcode::INTERRUPTED : exitcode::PORT_LOST);
    EXPECT_EQ(r.commands().back(), kCatOn);
    EXPECT_TRUE(r.desk->cat_off_unconfirmed());
  }
}

TEST(RigDesk, StopRequestEndsThroughTheNormalShutdown) {
  Rig r;
  r.at(platform::ms(3000), [&] { r.sched.request_stop(); });
  ClosingWatch closing;
  closing.start(r);
  EXPECT_EQ(r.run(), exitcode::INTERRUPTED);
  r.sched.cancel(closing.id);
  EXPECT_TRUE(r.sched.shutting_down());
  EXPECT_EQ(r.commands(), (std::vector<std::string>{kCatOn, kAclr, kCatOff, kCatOff}));
  EXPECT_EQ(closing.row14.substr(30, 21), "Port COM1: closed OK.");
  r.sched.advance(platform::ms(3000));
  EXPECT_EQ(r.text(2), std::string(80, ' '));
}

TEST(RigDesk, TraceGetsOneLinePerExchange) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  {
    Rig r;
    r.type_at(platform::ms(3000), "D");
    EXPECT_EQ(r.run({}, f), exitcode::OK);
    r.desk.reset();
  }
  std::rewind(f);
  std::vector<std::string> lines;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, f)) lines.emplace_back(buf);
  std::fclose(f);
  ASSERT_EQ(lines.size(), 5u);
  // CAT on: five zero bytes out, their echo back.
  EXPECT_NE(lines[0].find(">00"), std::string::npos);
  EXPECT_NE(lines[0].find("<00"), std::string::npos);
  EXPECT_NE(lines[1].find(">80"), std::string::npos);  // ACLR
}

TEST(RigDesk, KeysTypedAheadBeyondFifteenAreLostSoThirtyPlusesAndF10DoNotKeepItBusy) {
  // As the program sets its queue up: each "+" costs the menu's CAT off, CAT
  // on and its own exchange, about a second.
  Rig r;
  int dropped = 0;
  r.keys.limit(platform::kTypeAheadKeys, [&] { ++dropped; });
  r.at(platform::ms(3000), [&] {
    for (int i = 0; i < 30; ++i) r.keys.push('+');
    r.keys.push_extended(platform::scan::F10);  // as the terminal's decoder gives it
  });
  r.type_at(platform::ms(30000), kF10);
  EXPECT_EQ(r.run(), exitcode::OK);
  EXPECT_EQ(dropped, 16);
  EXPECT_EQ(r.radio.counters().seen.at("UP10HZ"), 15);
  // The fifteen were done well before the second F10.
  EXPECT_LT(r.sched.now(), platform::ms(30000 + 2500));
}

}  // namespace
}  // namespace rig::controller
