// The sample data files as the build copied them beside its bin folder, where
// the programs find them: every file the menus name is there, in the format
// with CR LF line ends, and each memory file loads against the simulator
// with its channels programmed as written.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codec/bandplan.h"
#include "codec/number.h"
#include "datafiles/channel_loader.h"
#include "datafiles/data_folders.h"
#include "datafiles/find_file.h"
#include "datafiles/repeater_offset.h"
#include "datafiles/vfo_file.h"
#include "link/commands.h"
#include "platform/memory_wire.h"
#include "platform/virtual_scheduler.h"
#include "sim/radio_sim.h"
#include "support/simulated_radio.h"

using namespace rig;
using namespace rig::datafiles;
namespace fs = std::filesystem;

namespace {

fs::path sample(std::string_view name) {
  const DataFolders f = this_process_data_folders();
  if (!f.installed) return {};
  return find_data_file(*f.installed, name).value_or(fs::path());
}

std::string bytes_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Quiet final : FrequencyAlarm, link::ExchangeReporter, ChannelObserver {
  int alarms = 0, failures = 0;
  void frequency_error() override { ++alarms; }
  void exchange_failed(const TRXCGLO&, const link::ExchangeFailure&) override { ++failures; }
};

// The field as the radio must receive it: eight digits, so that what is
// tested is what is sent.
bool plain_field(std::string_view f) {
  return f.size() == 8 && f.find_first_not_of("0123456789") == std::string_view::npos;
}

struct MemSample {
  const char* name;
  int rejected;  // channels the default radio cannot tune, as the header says
  int skipped;   // short lines that leave their channel as it is
};
const MemSample kMemFiles[] = {
    {"TRXCDEF .MEM", 0, 0}, {"TRXCPAK .MEM", 0, 0}, {"TRXC2MR .MEM", 0, 0}, {"TRXCCWB .MEM", 0, 0},
    {"TRXCPHB .MEM", 1, 0}, {"TRXCFAX .MEM", 0, 0}, {"TRXCRTY .MEM", 0, 4}, {"TRXCAMT .MEM", 0, 0},
};
const char* const kVfoFiles[] = {
    "TRXC2MR .DAT", "TRXCTTA .DAT", "TRXCTTB .DAT", "TRXCTTC .DAT", "TRXCSWA .DAT",
    "TRXCSWB .DAT", "TRXC25M .DAT", "TRXC31M .DAT", "TRXCAMB .DAT",
};

}  // namespace

TEST(SampleFiles, EveryFileTheMenusNameIsThereWithCrLfLineEnds) {
  std::vector<const char*> names;
  for (const MemSample& m : kMemFiles) names.push_back(m.name);
  for (const char* v : kVfoFiles) names.push_back(v);
  for (const char* name : names) {
    const fs::path p = sample(name);
    ASSERT_FALSE(p.empty()) << name << " is not in the build's share/rigdesk";
    const std::string text = bytes_of(p);
    int lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') {
        ++lines;
        EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << name << " line " << lines;
      }
    EXPECT_EQ(text.back(), '\n') << name;
    EXPECT_GT(lines, 10) << name;
  }
}

// The simulated radio on a wire, and the link to it, for one station.
struct Bench : rig::testing::SimulatedRadio {
  explicit Bench(const Station& station = {}) { g.station = station; }
  LoadCounts load(const char* name) {
    auto file = TextFile::open(sample(name));
    EXPECT_TRUE(file) << name;
    return file ? load_channels(cat, *file, quiet, quiet) : LoadCounts{};
  }
  TRXCGLO g;
  Quiet quiet;
  link::CatLink cat{{g, wire, sched}, quiet};
  link::OpenPort open{cat.port};
};

TEST(SampleFiles, EachMemoryFileLoadsItsChannelsAsWrittenIntoTheSimulatedRadio) {
  for (const MemSample& m : kMemFiles) {
    SCOPED_TRACE(m.name);
    Bench bench;
    const sim::RadioSim& radio = bench.radio;
    const Quiet& quiet = bench.quiet;
    const LoadCounts c = bench.load(m.name);
    EXPECT_EQ(c.rejected, m.rejected);
    EXPECT_EQ(quiet.alarms, m.rejected);
    EXPECT_EQ(c.skipped, m.skipped);
    EXPECT_EQ(c.no_mode, 0);
    EXPECT_EQ(c.programmed, 10 - m.rejected - m.skipped);
    EXPECT_EQ(quiet.failures, 0);

    // Each programmed channel holds its line's frequency and mode, and the
    // frequency shown in the line is that frequency.
    auto again = TextFile::open(sample(m.name));
    for (int i = 0; i < kHeaderLines; ++i) again->read_line(kLineChars);
    for (int n = 0; n < kChannelLines; ++n) {
      const std::string line = again->read_line(kLineChars);
      if (!is_channel_line(line)) continue;
      const ChannelFields f = take_fields(line);
      ASSERT_TRUE(plain_field(f.freqstring)) << line;
      const auto units = static_cast<std::uint32_t>(std::stoul(f.freqstring));
      EXPECT_DOUBLE_EQ(text_to_real(f.dispfreq).value, units / 100000.0) << line;
      TRXCGLO check;
      Quiet q;
      CHECKFREQ(check, units / 100000.0, q);
      if (check.FREQERRORFLAG) continue;
      EXPECT_EQ(radio.state().mem[static_cast<std::size_t>(n)].freq, units) << line;
      EXPECT_EQ(radio.state().mem[static_cast<std::size_t>(n)].mode,
                *link::mode_code(f.mode) - 0x10)
          << line;
    }
  }
}

// As its header says: channel 9 (446 MHz) needs the second 70 cm module;
// the first does not cover it.
TEST(SampleFiles, ThePhoneFilesSeventyCentimetreChannelNeedsTheSecondModule) {
  const struct {
    bool first, second;
    int rejected;
  } cases[] = {{false, false, 1}, {true, false, 1}, {false, true, 0}, {true, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + std::to_string(c.second));
    Station station;
    station.MODULE70A = c.first;
    station.MODULE70B = c.second;
    Bench bench(station);
    EXPECT_EQ(bench.load("TRXCPHB .MEM").rejected, c.rejected);
    EXPECT_EQ(bench.radio.state().mem[9].freq == 44600000u, c.rejected == 0);
  }
}

TEST(SampleFiles, EveryVfoRecordAndItsTransmitFrequencyPassTheCoverageTest) {
  for (const char* name : kVfoFiles) {
    SCOPED_TRACE(name);
    auto file = TextFile::open(sample(name));
    ASSERT_TRUE(file);
    VfoTable table;
    PString<76> buffer;
    const VfoRead r = read_vfo_file(*file, buffer, table);
    EXPECT_GT(r.records, 0);
    EXPECT_FALSE(r.not_all);
    for (int n = 0; n < r.records; ++n) {
      const std::string_view entry = table[static_cast<std::size_t>(n)].view();
      const RecordFields f = take_record_fields(entry);
      ASSERT_TRUE(plain_field(f.freqstring)) << entry;
      EXPECT_TRUE(link::mode_code(f.mode)) << entry;
      EXPECT_NE(std::string(" +-").find(f.offset), std::string::npos) << entry;
      EXPECT_EQ(entry.substr(68), "  ") << "positions 69-70 are never shown: " << entry;
      const std::int64_t rx = std::stoll(f.freqstring);
      EXPECT_DOUBLE_EQ(text_to_real(f.dispfreq).value, static_cast<double>(rx) / 100000.0) << entry;
      for (std::int64_t hz10 : {rx, transmit_frequency(rx, f.offset)}) {
        TRXCGLO g;
        Quiet q;
        CHECKFREQ(g, static_cast<double>(hz10) / 100000.0, q);
        EXPECT_FALSE(g.FREQERRORFLAG) << hz10 << " for " << entry;
      }
    }
  }
}
