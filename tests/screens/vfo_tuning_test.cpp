// Tuning from a VFO record against the simulator: the worked example on the
// wire, the offset rule through the radio, split already on, an offset sign
// that is none of the three, an empty record, and the records whose receive
// or transmit frequency the coverage test rejects. Then every record of the
// sample VFO files, tuned into the simulated radio.
#include "screens/vfo_tuning.h"

#include <gtest/gtest.h>

#include "datafile_desk.h"
#include "datafiles/data_folders.h"
#include "datafiles/find_file.h"
#include "datafiles/repeater_offset.h"
#include "datafiles/text_file.h"
#include "datafiles/vfo_file.h"
#include "link/commands.h"
#include "screens/main_frame.h"
#include "screens/vfo_browser.h"
#include "sim/radio_state.h"

namespace rig::screens {
namespace {

using testing::DataDesk;
using testing::record;
using testing::WireExchange;

struct Sent {
  std::string frame;
  int asked;
  friend bool operator==(const Sent&, const Sent&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Sent& s) {
    return os << s.frame << " (" << s.asked << ")";
  }
};

// Puts the record in entry 1 (page 0, line 1), draws the page as the browser
// has it and tunes; returns what went out, each exchange's reply length as
// the pause after it tells (the last one as -1: nothing follows it).
std::vector<Sent> tune(DataDesk& d, const std::string& line) {
  // As the reader stores it: filled out with blanks to 70 characters.
  std::string entry = line.substr(0, line.find('\r'));
  entry.resize(70, ' ');
  d.g.MEMARRAY[0] = entry;
  const std::size_t from = d.cat_on();
  browser_window(d.con);
  PAGER(d.desk, 0, 1);
  SETVFO(d.desk, 0, 1);
  std::vector<Sent> out;
  for (const WireExchange& x : d.exchanges_from(from))
    out.push_back({testing::hex(x.frame), x.asked});
  return out;
}

const Sent kCheck{"00 00 00 00 01", 86};

TEST(SetVfo, TheWorkedExampleSetsSplitWithTransmitOnVfoBAndReceiveOnVfoA) {
  DataDesk d;
  MAINFRAME(d.ui);
  // The radio's VFO B in LSB before: the transmit side must not stay there.
  d.radio.state().vfo_b.mode = sim::mode::LSB;
  const auto sent = tune(d, record("14669000", 'F', "146.690", '-', "W1ABC"));
  EXPECT_EQ(sent, (std::vector<Sent>{{"00 00 00 01 09", 5},
                                     {"00 90 60 14 08", 5},  // transmit 146.090
                                     {"00 00 00 14 0A", 8},  // FM on VFO B
                                     {"00 00 00 00 09", 5},
                                     {"00 90 66 14 08", 5},  // receive 146.690
                                     {"00 00 00 14 0A", 8},  // FM on VFO A
                                     {"00 00 00 30 0A", 26},
                                     kCheck}));
  const auto& st = d.radio.state();
  EXPECT_TRUE(st.status & sim::flag::SPLIT);
  EXPECT_FALSE(st.on_vfo_b());
  EXPECT_EQ(st.vfo_a, (sim::Block{14669000, 0, sim::mode::FM}));
  EXPECT_EQ(st.vfo_b, (sim::Block{14609000, 0, sim::mode::FM}));
  // The line in the colours of a tuned record, the quick status from CHECK,
  // the cursor back on the line, one peep.
  EXPECT_EQ(d.attr(6, 12), 0x0F);
  EXPECT_EQ(d.attr(30, 12), 0x0F);
  EXPECT_EQ(d.text(2, 8, 9), "146.69000");
  EXPECT_EQ(d.ch(17, 3), 18);  // the split mark after "VFO A "
  EXPECT_EQ(d.screen.cursor_col(), 5);
  EXPECT_EQ(d.screen.cursor_row(), 12);
  EXPECT_EQ(d.con.current_window(), (render::Window{5, 12, 79, 22}));
  ASSERT_EQ(d.speaker.tones().size(), 1u);
  EXPECT_EQ(d.speaker.tones()[0].hz, 2000);
  EXPECT_EQ(d.speaker.tones()[0].length, platform::ms(30));
  EXPECT_EQ(d.g.UPDATE.length(), 86u);
}

TEST(SetVfo, TheOffsetOfTheReceiveFrequencysBandReachesVfoB) {
  struct Case {
    const char* rx;
    char sign;
    std::uint32_t tx;
  };
  const Case cases[] = {
      {"14523000", '+', 14583000}, {"02962000", '-', 2862000},  {"44250000", '-', 43750000},
      {"14400000", '+', 14460000}, {"14800000", '-', 14740000}, {"42000000", '+', 42500000},
      {"45000000", '-', 44500000}, {"22394000", '-', 22394000},  // no offset: both VFOs
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rx);
    DataDesk d;
    d.g.station.MODULE70A = d.g.station.MODULE70B = true;  // 148 to 450 MHz pass
    tune(d, record(c.rx, 'F', "", c.sign, "repeater"));
    const auto& st = d.radio.state();
    EXPECT_EQ(st.vfo_a.freq, static_cast<std::uint32_t>(std::stoul(c.rx)));
    EXPECT_EQ(st.vfo_b.freq, c.tx);
    EXPECT_TRUE(st.status & sim::flag::SPLIT);
    EXPECT_TRUE(d.speaker.tones().size() == 1);
  }
}

TEST(SetVfo, SplitAlreadyOnStaysOnAndAnOtherSignSendsOnlyTheModeAndCheck) {
  DataDesk on;
  on.radio.state().status |= sim::flag::SPLIT;
  const auto split = tune(on, record("14669000", 'F', "146.690", '-', "W1ABC"));
  ASSERT_EQ(split.size(), 7u);  // no split toggle
  EXPECT_EQ(split[4].frame, "00 90 66 14 08");
  EXPECT_TRUE(on.radio.state().status & sim::flag::SPLIT);

  DataDesk star;
  EXPECT_EQ(tune(star, record("14669000", 'F', "146.690", '*', "odd sign")),
            (std::vector<Sent>{{"00 00 00 14 0A", 8}, kCheck}));
  EXPECT_EQ(star.attr(6, 12), 0x0F);  // still marked as tuned
  EXPECT_EQ(star.speaker.tones().size(), 1u);

  // Simplex: split, clarifier and offset off, then VFO A and its mode, here
  // from VFO B in use; a letter with no mode sends no mode command.
  DataDesk simplex;
  simplex.radio.state().status |= sim::flag::VFOB;
  EXPECT_EQ(tune(simplex, record("14652000", 'F', "146.520", ' ', "simplex")),
            (std::vector<Sent>{{"00 00 00 80 0A", 26},
                               {"00 00 00 00 09", 5},
                               {"00 20 65 14 08", 5},
                               {"00 00 00 14 0A", 8},
                               kCheck}));
  EXPECT_EQ(simplex.radio.state().vfo_a, (sim::Block{14652000, 0, sim::mode::FM}));
  EXPECT_NE(simplex.radio.state().vfo_b.mode, sim::mode::FM);
  DataDesk no_mode;
  EXPECT_EQ(tune(no_mode, record("14652000", 'Q', "146.520", ' ', "simplex")),
            (std::vector<Sent>{
                {"00 00 00 80 0A", 26}, {"00 00 00 00 09", 5}, {"00 20 65 14 08", 5}, kCheck}));
  EXPECT_EQ(no_mode.radio.state().vfo_a.freq, 14652000u);
}

TEST(SetVfo, NothingIsSentForAnEmptyRecordOrOneWhoseReceiveOrTransmitFrequencyIsRejected) {
  struct Case {
    const char* what;
    std::string line;
    int alarms;  // each a warble of ten tones
  };
  const Case cases[] = {
      {"empty record", std::string(32, ' '), 0},
      {"143.5 MHz +: the receive frequency", record("14350000", 'F', "143.500", '+', "gap"), 1},
      {"0.55 MHz -: a transmit frequency below zero", record("00055000", 'A', "0.550", '-', "AM"),
       1},
      {"147.9 MHz +: transmit 148.5 MHz", record("14790000", 'F', "147.900", '+', "top"), 1},
      {"29.9 MHz +: transmit 30.9 MHz", record("02990000", 'F', "29.900", '+', "10 m"), 1},
      {"a field that is no frequency", record("1431000.", 'U', "14.310", ' ', "dot"), 1},
      {"a blank frequency with a description", record("", 'U', "", '-', "blank"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataDesk d;
    const auto before = d.radio.state();
    const auto sent = tune(d, c.line);
    EXPECT_TRUE(sent.empty()) << sent.size();
    EXPECT_EQ(d.speaker.tones().size(), 10u * static_cast<std::size_t>(c.alarms));
    if (c.alarms) {
      EXPECT_EQ(d.text(8, 58, 17), std::string(17, ' '));  // alarm over, blanked
    }
    EXPECT_EQ(d.attr(6, 12), 0x70);  // the bar stays where it was, untouched
    EXPECT_EQ(d.radio.state().vfo_a, before.vfo_a);
    EXPECT_EQ(d.radio.state().vfo_b, before.vfo_b);
  }
}

TEST(Offset, GivesTheTransmitBytesOrNothingBelowZero) {
  TRXCGLO g;
  g.MEMARRAY[0] = record("14350000", 'F', "143.500", '+', "x").substr(0, 40);
  EXPECT_EQ(OFFSET(g, 0, 1), (FreqBytes{0x00, 0x00, 0x45, 0x14}));  // 144.50000
  g.MEMARRAY[0] = record("14669000", 'F', "146.690", '-', "x").substr(0, 40);
  EXPECT_EQ(OFFSET(g, 0, 1), (FreqBytes{0x00, 0x90, 0x60, 0x14}));
  g.MEMARRAY[0] = record("00055000", 'A', "0.550", '-', "x").substr(0, 40);
  EXPECT_EQ(OFFSET(g, 0, 1), std::nullopt);
}

// Every record of every sample VFO file, as installed beside the programs,
// tuned into the simulated radio: no alarm, VFO A on the receive frequency,
// and for a repeater VFO B on the transmit frequency with split on.
TEST(SetVfo, EveryRecordOfTheSampleVfoFilesTunesTheSimulatedRadio) {
  const auto installed = datafiles::this_process_data_folders().installed;
  ASSERT_TRUE(installed);
  for (const char* name :
       {"TRXC2MR .DAT", "TRXCTTA .DAT", "TRXCTTB .DAT", "TRXCTTC .DAT", "TRXCSWA .DAT",
        "TRXCSWB .DAT", "TRXC25M .DAT", "TRXC31M .DAT", "TRXCAMB .DAT"}) {
    SCOPED_TRACE(name);
    DataDesk d;
    auto file = datafiles::TextFile::open(*datafiles::find_data_file(*installed, name));
    ASSERT_TRUE(file);
    const auto read = datafiles::read_vfo_file(*file, d.g.TRXCMEMFILEPARAMS, d.g.MEMARRAY);
    d.cat_on();
    browser_window(d.con);
    for (int e = 1; e <= read.records; ++e) {
      const auto f =
          datafiles::take_record_fields(d.g.MEMARRAY[static_cast<std::size_t>(e - 1)].view());
      const auto rx = static_cast<std::uint32_t>(std::stoul(f.freqstring));
      d.speaker.clear();
      SETVFO(d.desk, (e - 1) / 10, (e - 1) % 10 + 1);
      ASSERT_EQ(d.speaker.tones().size(), 1u) << "record " << e << " was not tuned";
      const auto& st = d.radio.state();
      EXPECT_EQ(st.vfo_a.freq, rx) << e;
      EXPECT_FALSE(st.on_vfo_b()) << e;
      // The command's codes 10 to 15 are the radio's modes 0 to 5; the
      // samples name a mode in every record.
      const auto code = link::mode_code(f.mode);
      ASSERT_TRUE(code) << e;
      const auto mode = static_cast<std::uint8_t>(*code - link::mode::LSB);
      EXPECT_EQ(st.vfo_a.mode, mode) << e;
      if (f.offset != ' ') {
        EXPECT_EQ(st.vfo_b.freq, datafiles::transmit_frequency(rx, f.offset)) << e;
        EXPECT_EQ(st.vfo_b.mode, mode) << e;
        EXPECT_TRUE(st.status & sim::flag::SPLIT) << e;
      } else {
        EXPECT_FALSE(st.status & sim::flag::SPLIT) << e;
      }
    }
    EXPECT_EQ(d.errors.shown(), 0);
  }
}

}  // namespace
}  // namespace rig::screens
