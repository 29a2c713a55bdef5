// What the server answers from a status record and what it would send for a
// set, without an exchange: the gets of both VFOs and the transmit side, the
// rig information with its CRC, the arguments each set takes, and each set's
// commands as the radio stands (the transmit VFO selected and the VFO in use
// selected back).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rigctl/answers.h"
#include "rigctl/sets.h"
#include "rigctl/state_dump.h"
#include "sim/radio_state.h"
#include "support/wire_exchanges.h"

namespace rig::rigctl {
namespace {

// The simulator's record: VFO A 14.25 MHz USB, VFO B 7.05 MHz LSB, memory
// channel 0 on 3.75 MHz LSB.
STRING86 record_of(const sim::RadioState& s) {
  STRING86 r;
  for (std::uint8_t b : s.record()) r.push_back(static_cast<char>(b));
  return r;
}

// The status byte is replaced whole rather than or-ed in, so a case must name every flag it wants
// set. With 0 the radio is on VFO A, without split, memory mode or PTT.
sim::RadioState radio(std::uint8_t status = 0) {
  sim::RadioState s = sim::default_state();
  s.status = status;
  return s;
}

// Flattens an outcome into one list in a fixed order: the error number, then the keyed values,
// then the plain lines. Success adds no entry of its own, so {"PTT: 0"} also states that the code
// was OK, and values given along with an error would show up after the RPRT entry and fail the
// comparison.
std::vector<std::string> texts(const Outcome& o) {
  std::vector<std::string> out;
  if (o.code != err::OK) out.push_back("RPRT " + std::to_string(o.code));
  for (const Value& v : o.values) out.push_back(std::string(v.key) + ": " + v.text);
  for (const std::string& l : o.lines) out.push_back(l);
  return out;
}

std::vector<std::string> answer(std::string_view line, const sim::RadioState& s,
                                Station station = {}) {
  // Only the first request of the line is answered, so a case must hold a single command. If
  // nothing was parsed, at(0) throws and the test fails there.
  const Request r = parse_line(line).at(0);
  const STRING86 rec = record_of(s);
  return texts(r.command->answer(Facts{r, rec, station, false, false}));
}

using V = std::vector<std::string>;
namespace f = sim::flag;

// The transmit side is reported as the other VFO even without split: status 0 gives "Split: 0"
// with VFOB. With split on and VFO B in use the radio sends on VFO A, so "i" reads 14250000.
TEST(RigctlAnswers, GetsReadTheVfoInUseAndTheOtherAsTheTransmitSide) {
  struct Case {
    std::string line;
    std::uint8_t status;
    V want;
  } cases[] = {
      {"f", 0, {"Frequency: 14250000"}},
      {"m", 0, {"Mode: USB", "Passband: 2400"}},
      {"v", f::VFOB, {"VFO: VFOB"}},
      {"v", f::MEMR, {"VFO: MEM"}},
      {"s", 0, {"Split: 0", "TX VFO: VFOB"}},
      {"s", f::SPLIT | f::VFOB, {"Split: 1", "TX VFO: VFOA"}},
      // In memory mode split sends on the VFO selected.
      {"s", f::SPLIT | f::MEMR | f::VFOB, {"Split: 1", "TX VFO: VFOB"}},
      {"i", f::SPLIT, {"TX Frequency: 7050000"}},
      {"i", f::SPLIT | f::VFOB, {"TX Frequency: 14250000"}},
      {"x", f::SPLIT, {"TX Mode: LSB", "TX Passband: 2400"}},
      {"k", f::SPLIT, {"TX Frequency: 7050000", "TX Mode: LSB", "TX Passband: 2400"}},
      {"t", 0, {"PTT: 0"}},
      {"t", f::PTT, {"PTT: 1"}},
      {"\\get_vfo_info VFOB",
       f::SPLIT,
       {"Freq: 7050000", "Mode: LSB", "Width: 2400", "Split: 1", "SatMode: 0"}},
      {"\\get_vfo_info Main",
       0,
       {"Freq: 14250000", "Mode: USB", "Width: 2400", "Split: 0", "SatMode: 0"}},
      {"\\get_vfo_info",
       f::MEMR,
       {"Freq: 3750000", "Mode: LSB", "Width: 2400", "Split: 0", "SatMode: 0"}},
      {"\\get_vfo_info MEM", 0, {"RPRT -1"}},
      {"\\get_rig_info",
       f::SPLIT,
       {"VFO=VFOA Freq=14250000 Mode=USB Width=2400 RX=1 TX=0",
        "VFO=VFOB Freq=7050000 Mode=LSB Width=2400 RX=0 TX=1", "Split=1 SatMode=0", "Rig=FT-767GX",
        "App=rigdesk", "Version=20210506 1.0.0", "CRC=0x9f058f95", ""}},
  };
  for (const Case& c : cases) {
    // The cases share one expectation, so the trace tells which of them failed. std::to_string
    // prints the status as a number, where streaming the byte itself would print a character.
    SCOPED_TRACE(c.line + " on status " + std::to_string(c.status));
    EXPECT_EQ(answer(c.line, radio(c.status)), c.want);
  }
}

TEST(RigctlAnswers, TheTonesAndPassbandsAreTheRadiosOwn) {
  sim::RadioState s = radio();
  // The record holds the tone as an index, while the answer is in tenths of a hertz: index 58 is
  // 88.5 Hz and reads 885.
  s.vfo_a.tone = 58;  // 88.5 Hz
  EXPECT_EQ(answer("c", s), V{"CTCSS Tone: 885"});
  s.vfo_a.tone = 0;  // no tone
  EXPECT_EQ(answer("c", s), V{"CTCSS Tone: 0"});
  const std::pair<std::uint8_t, std::string> passbands[] = {{sim::mode::CW, "CW"},
                                                            {sim::mode::AM, "AM"},
                                                            {sim::mode::FM, "FM"},
                                                            {sim::mode::FSK, "RTTY"}};
  // Matched to the modes above by position: a mode added there needs its width at the same place
  // here, or the loop reads past the end of this array.
  const std::string widths[] = {"2400", "6000", "15000", "2400"};
  for (std::size_t i = 0; i < std::size(passbands); ++i) {
    s.vfo_a.mode = passbands[i].first;
    // The extra parentheses keep the comma between the two strings from splitting the macro's
    // arguments.
    EXPECT_EQ(answer("m", s), (V{"Mode: " + passbands[i].second, "Passband: " + widths[i]}));
  }
  // The error has to stand alone: a passband given beside the unknown mode would make the list
  // longer and fail.
  s.vfo_a.mode = 6;  // names no mode
  EXPECT_EQ(answer("m", s), V{"RPRT -8"});
}

TEST(RigctlAnswers, PowerIsOnOnlyOnceTheRadioHasAnswered) {
  const Request r = parse_line("\\get_powerstat").at(0);
  const Station station{};
  // An empty record stands for a radio that has not answered yet. The helper answer() builds a
  // full record each time, so the request is put together by hand here.
  const STRING86 none;
  EXPECT_EQ(texts(r.command->answer(Facts{r, none, station, false, false})), V{"RPRT -5"});
  EXPECT_EQ(answer("\\get_powerstat", radio()), V{"Power Status: 1"});
}

TEST(RigctlStateDump, AFrequencyThatPassesAloneIsARangeOfItsOwn) {
  // Without the 6 m module the coverage test still passes 50.0 MHz itself.
  const Station none{
      .MODULE6 = false, .MODULE2 = false, .MODULE70A = false, .MODULE70B = false, .TONEENC = false};
  const std::vector<std::string> dump = state_dump(none, false);
  // Compares whole lines, so the spacing and the six decimals count as much as the numbers.
  const auto has = [&](const std::string& line) {
    return std::find(dump.begin(), dump.end(), line) != dump.end();
  };
  EXPECT_TRUE(has("50000000.000000 50000000.000000 0x3f -1 -1 0x3 0x0"));
  EXPECT_TRUE(has("144000000.000000 144000000.000000 0x3f -1 -1 0x3 0x0"));
  // The top edge is a range of two frequencies, 10 Hz apart, not a single one.
  EXPECT_TRUE(has("53999990.000000 54000000.000000 0x3f -1 -1 0x3 0x0"));
  // The same single frequency is listed a second time with power limits in place of -1 -1: the
  // entry for transmitting.
  EXPECT_TRUE(has("50000000.000000 50000000.000000 0x3f 5000 10000 0x3 0x80000000"));
}

TEST(RigctlAnswers, TheRigInfoCrcIsTheOneRigctldComputes) {
  // rigctld 4.5.4 with model 1009 sent this text and this CRC.
  const std::string text =
      "VFO=VFOA Freq=14250000 Mode=CW Width=0 RX=1 TX=0\n"
      "VFO=VFOB Freq=7050000 Mode=None Width=0 RX=0 TX=1\n"
      "Split=1 SatMode=0\nRig=FT-767GX\nApp=Hamlib\nVersion=20210506 1.0.0\n";
  // The text ends with its newline and leaves out the CRC line itself. Its App and modes differ
  // from this server's answer above, so this checks the computation alone, not the text the server
  // builds.
  EXPECT_EQ(rig_info_crc(text), 0x527e2e55u);
}

// A set's arguments: "ok" when the radio is to be asked, else the number.
std::string checked(std::string_view line, Station station = {}) {
  const Request r = parse_line(line).at(0);
  const auto code = r.command->check(r, station);
  // Tests whether there is a code, not its value: a code of 0, as for "V currVFO", means answered
  // with success without asking the radio and reads "0", not "ok".
  return code ? std::to_string(*code) : "ok";
}

TEST(RigctlSets, ArgumentsAreCheckedBeforeAnythingIsSent) {
  struct Case {
    std::string line;
    std::string want;
  } cases[] = {
      {"F 7074000", "ok"},
      {"F 145525000", "ok"},
      {"F 35000000", "-1"},   // outside the coverage
      {"F 440000000", "-1"},  // 70 cm without its module
      {"F abc", "-1"},
      {"F -7000000", "-1"},
      {"M USB 0", "ok"},
      {"M usb -1", "ok"},
      {"M PKTUSB 0", "-1"},
      {"M USB wide", "-1"},
      {"V VFOB", "ok"},
      {"V Sub", "ok"},
      {"V Main", "ok"},
      {"V currVFO", "0"},
      {"V VFOC", "-1"},
      {"S 1 VFOB", "ok"},
      {"S 2 VFOB", "-1"},
      {"S 1 MEM", "-1"},
      {"I 7075000", "ok"},
      {"I 35000000", "-1"},
      {"X LSB 0", "ok"},
      {"X SSB 0", "-1"},
      {"K 7075000 USB 0", "ok"},
      {"K 7075000 XYZ 0", "-1"},
      {"C 885", "ok"},
      {"C 747", "ok"},
      {"C 1234", "-1"},
      {"C 88.5", "-1"},  // Hamlib sends tenths of a hertz
      {"T 1", "ok"},
      {"T 0", "ok"},
      {"T 4", "-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(checked(c.line), c.want);
  }
  // The same frequency is refused in the table above with the default station, so this one module
  // makes the difference.
  Station seventy;
  seventy.MODULE70B = true;
  EXPECT_EQ(checked("F 440000000", seventy), "ok");
}

std::vector<std::string> planned(std::string_view line, std::uint8_t status) {
  const Request r = parse_line(line).at(0);
  Plan p;
  // The arguments are not checked first, so a case must be a line that check() would pass. A
  // failed plan is reported here, but the steps gathered so far are still returned.
  EXPECT_EQ(r.command->plan(r, record_of(radio(status)), p), err::OK);
  const auto hex = [](const STRING5& f) {
    const std::string_view v = f.view();
    return rig::testing::hex({v.begin(), v.end()});
  };
  std::vector<std::string> out;
  for (const auto& c : p.steps) out.push_back(hex(c.frame));
  // The closing command is kept apart from the steps, and the "then" mark makes a case fail if
  // selecting back is planned as an ordinary step.
  if (p.finally) out.push_back("then " + hex(p.finally->frame));
  return out;
}

// A frequency goes out in tens of hertz, two digits to a byte, lowest pair first, then the command
// byte: 14074000 Hz is 01407400, sent as 00 74 40 01 and 08. Split has one command for both on and
// off, so the plan must look at the record: "S 1 VFOB" sends it without split and nothing with
// split. "S 1 VFOA" from VFO A first selects VFO B, because the radio sends on the VFO not in use.
TEST(RigctlSets, EachSetIsTheRadiosOwnCommandsAndTheTransmitSideSelectsBack) {
  struct Case {
    std::string line;
    std::uint8_t status;
    V want;
  } cases[] = {
      {"F 7074000", 0, {"00 74 70 00 08"}},
      {"M LSB 0", 0, {"00 00 00 10 0A"}},
      {"V VFOB", 0, {"00 00 00 01 09"}},
      {"V Sub", 0, {"00 00 00 01 09"}},
      // No steps: the record shows it done, and the server answers it from
      // the record without the radio.
      {"V VFOA", 0, {}},
      {"V Main", 0, {}},
      {"V VFOB", f::VFOB, {}},
      {"V MEM", f::MEMR, {}},
      {"V VFOA", f::MEMR, {"00 00 00 00 09"}},
      {"V MEM", 0, {"00 00 00 02 09"}},
      {"S 1 VFOB", 0, {"00 00 00 30 0A"}},
      {"S 1 VFOA", 0, {"00 00 00 01 09", "00 00 00 30 0A"}},
      {"S 1 VFOB", f::SPLIT, {}},
      {"S 1 VFOA", f::VFOB | f::SPLIT, {}},
      {"S 1 VFOA", f::SPLIT, {"00 00 00 01 09"}},
      {"S 0 VFOA", 0, {}},
      {"S 0 VFOB", 0, {}},
      {"S 0", f::SPLIT, {"00 00 00 30 0A"}},
      {"I 7075000", 0, {"00 00 00 01 09", "00 75 70 00 08", "then 00 00 00 00 09"}},
      {"I 14074000",
       f::VFOB | f::SPLIT,
       {"00 00 00 00 09", "00 74 40 01 08", "then 00 00 00 01 09"}},
      {"X USB 0", 0, {"00 00 00 01 09", "00 00 00 11 0A", "then 00 00 00 00 09"}},
      {"K 7075000 CW 0",
       0,
       {"00 00 00 01 09", "00 75 70 00 08", "00 00 00 12 0A", "then 00 00 00 00 09"}},
      {"C 885", 0, {"00 00 85 08 0C"}},
      {"C 747", 0, {"00 01 47 07 0C"}},  // only a high-Q tone of that value
  };
  for (const Case& c : cases) {
    // The same line appears under several statuses with different plans, so the trace needs both
    // to name a case.
    SCOPED_TRACE(c.line + " on status " + std::to_string(c.status));
    EXPECT_EQ(planned(c.line, c.status), c.want);
  }
}

}  // namespace
}  // namespace rig::rigctl
