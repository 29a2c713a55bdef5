// rigdesk --check on virtual time against the simulator: what each kind of
// radio (or no radio) answers, as the report tells it and as its verdict
// judges it; and the radio left with CAT off.
#include "controller/radio_check.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/memory_wire.h"
#include "platform/virtual_scheduler.h"
#include "sim/radio_sim.h"
#include "support/simulated_radio.h"

namespace rig::controller {
namespace {

struct Bench : rig::testing::SimulatedRadio {
  std::unique_ptr<TRXCGLO> g = std::make_unique<TRXCGLO>();
  CheckReport check() { return check_radio(*g, wire, sched, "/dev/ttyUSB0"); }
};

TEST(RadioCheck, TellsWhatTheRadioAnsweredAndJudgesIt) {
  struct Case {
    const char* name;
    std::function<void(sim::RadioSim&)> set_up;
    bool ok;
    std::vector<std::string> lines;  // each somewhere in the report
    bool radio_shown = true;         // "The radio is on ..." is there
  } cases[] = {
      {"the radio's manual lengths",
       [](sim::RadioSim&) {},
       true,
       {"Checking the radio on /dev/ttyUSB0",
        "  CAT on   echo right; 86 status bytes back (86 asked), 2.29 ms a byte",
        "  ACLR     echo right; 5 status bytes back (26 asked; the radio's manual lists 5)",
        "  CAT off  echo right; 86 status bytes back (86 asked)",
        "The radio is on 14.25000 MHz USB, VFO A.", "The radio answered as it should"}},
      {"full lengths",
       [](sim::RadioSim& r) { r.set_reply_lengths(sim::ReplyLengths::AsAsked); },
       true,
       {"  ACLR     echo right; 26 status bytes back (26 asked"}},
      {"no radio",
       [](sim::RadioSim& r) { r.faults().no_answer = true; },
       false,
       {"  CAT on   no answer: no echo byte came back", "Nothing answered on /dev/ttyUSB0.",
        "the radio is switched on", "CAT cable", "rigdesk --list-ports", "dialout",
        "frequency and mode are unknown.\nNo status byte came at all."},
       false},
      {"echo but no status",
       [](sim::RadioSim& r) { r.faults().no_reply = true; },
       false,
       {"  CAT on   echo right; no status byte after the acknowledgement (86 asked)",
        "an echo but no status record"},
       false},
      {"wrong echoes",
       [](sim::RadioSim& r) { r.faults().wrong_echo_every = 2; },
       false,
       {"  ACLR     wrong echo: sent 00 00 00 80 0A, came back 00 00 00 80 0B",
        "echoes that differ from what was sent"}},
      // The bytes after a reply may be the record's own, shifted: none of the
      // three records is read for the frequency.

      {"bytes after the reply",
       [](sim::RadioSim& r) { r.faults().extra_bytes = 3; },
       false,
       {"  CAT on   echo right; 86 status bytes back (86 asked), 2.29 ms a byte; then 3 bytes "
        "more",
        "No status record came back as it should", "The longest reply was 86 bytes, after CAT on."},
       false},
      {"short records",
       [](sim::RadioSim& r) { r.faults().short_reply = 10; },
       false,
       {"  CAT on   echo right; 76 status bytes back (86 asked)",
        "a reply of another length than the radio's",
        "frequency and mode are unknown.\nThe longest reply was 76 bytes, after CAT on."},
       false},
      // Five status bytes after CAT on, none after ACLR: a radio that is
      // there and answers short, not a cable's own echo.
      {"records cut to five bytes",
       [](sim::RadioSim& r) { r.faults().short_reply = 81; },
       false,
       {"  ACLR     echo right; no status byte after the acknowledgement (26 asked)",
        "a reply of another length than the radio's"},
       false},
      // A CAT off the radio did not take goes again: judged as it went the
      // first time, and the radio is left out of CAT mode all the same.
      {"CAT off's echo spoilt once",
       [](sim::RadioSim& r) {
         r.faults().corrupt_echo = sim::EchoFault{"CATOFF", 1};
       },
       false,
       {"  CAT off  wrong echo: sent 00 00 00 01 00, came back 00 00 00 01 01",
        "  CAT off went again once the line was quiet: the radio confirmed it."}},
      {"CAT off never taken",
       [](sim::RadioSim& r) {
         r.faults().corrupt_echo = sim::EchoFault{"CATOFF", 0};
       },
       false,
       {"  CAT off went again 3 times: the radio never confirmed it, and may still\n"
        "  be in CAT mode."}},
      {"a mode byte that names no mode",
       [](sim::RadioSim& r) { r.state().vfo_a.mode = 0x06; },
       true,
       {"The radio is on 14.25000 MHz (mode byte 06 names no mode), VFO A."}},
      // CAT on's record a place out of step either way, its count right: its
      // own fields tell, and the frequency comes from CAT off's record.
      {"CAT on's answer a place on",
       [](sim::RadioSim& r) {
         r.faults().slipped_reply = sim::EchoFault{"CATON", 1};
       },
       false,
       {"  - the status byte (01) says CAT is off in the radio's answer to CAT on",
        "a byte was lost or added on the line", "The radio is on 14.25000 MHz USB, VFO A."}},
      {"CAT on's answer a place back",
       [](sim::RadioSim& r) {
         r.faults().lost_lead_byte = sim::EchoFault{"CATON", 1};
       },
       false,
       {"  - the operating frequency (80 01 42 50) is past any band the radio has",
        "The radio is on 14.25000 MHz USB, VFO A."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b;
    c.set_up(b.radio);
    const CheckReport report = b.check();
    const std::string text = format_check(report);
    EXPECT_EQ(report.ok(), c.ok) << text;
    ASSERT_EQ(report.exchanges.size(), 3u);
    for (const std::string& line : c.lines)
      EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(text.find("The radio is on") != std::string::npos, c.radio_shown) << text;
    EXPECT_EQ(text.find("an echo but no status record") != std::string::npos,
              std::string(c.name) == "echo but no status")
        << text;
    // However it went, the last command was CAT off, and the radio that
    // heard it is out of CAT mode.
    EXPECT_EQ(report.exchanges.back().command.name, "CATOFF");
    const auto& spoilt = b.radio.faults().corrupt_echo;
    if (!b.radio.faults().no_answer && !b.radio.faults().wrong_echo_every &&
        !(spoilt && spoilt->times == 0)) {
      EXPECT_EQ(b.radio.state().status & sim::flag::CATS, 0) << text;
    }
  }
}

TEST(RadioCheck, APortThatGoesAwaySaysSoAndJudgesNothingGood) {
  Bench b;
  b.sched.call_after(platform::ms(100), [&] { b.wire.set_lost(true); });
  const CheckReport report = b.check();
  EXPECT_FALSE(report.ok());
  EXPECT_NE(report.lost, "");
  EXPECT_NE(format_check(report).find("The serial port went away during the check"),
            std::string::npos);
  // Gone inside CAT on's exchange: nothing could turn CAT off.
  EXPECT_NE(format_check(report).find("the radio may still be in CAT mode"), std::string::npos);
}

}  // namespace
}  // namespace rig::controller
