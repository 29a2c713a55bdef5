// The channel programming sequence against the radio simulator, on virtual
// time: what is sent for which lines of a memory data file, in which order,
// with how many status bytes, and what the radio's memories hold afterwards.
#include "datafiles/channel_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "link/commands.h"
#include "platform/memory_wire.h"
#include "platform/virtual_scheduler.h"
#include "sim/radio_sim.h"
#include "support/simulated_radio.h"
#include "support/wire_exchanges.h"

using namespace rig;
using namespace rig::datafiles;

namespace {

struct Events final : link::ExchangeReporter, FrequencyAlarm, ChannelObserver {
  std::vector<std::string> log;
  void exchange_failed(const TRXCGLO&, const link::ExchangeFailure& f) override {
    log.push_back("failed: " + link::describe(f));
  }
  void frequency_error() override { log.push_back("alarm"); }
  void channel_read(const Channel& c) override { log.push_back("read " + std::to_string(c.recno)); }
  void channel_checked(const Channel& c) override {
    log.push_back("checked " + std::to_string(c.recno) + (c.rejected ? " rejected" : "") +
                  (c.mode_code ? "" : " no mode"));
  }
  void selecting_memory_mode() override { log.push_back("memory mode"); }
};

// One exchange as seen on the wire: the command and the status bytes the
// program waited for (from the time to the next exchange).
struct Sent {
  std::vector<std::uint8_t> frame;
  int reply;
  friend bool operator==(const Sent&, const Sent&) = default;
  friend void PrintTo(const Sent& s, std::ostream* os) {
    for (std::uint8_t b : s.frame) *os << link::whatwasthat_text(std::string(1, char(b)));
    *os << "/" << s.reply;
  }
};

struct Rig : rig::testing::SimulatedRadio {
  TRXCGLO g;
  Events events;
  link::CatLink link{{g, wire, sched}, events};
  link::OpenPort open{link.port};
  Rig() {
    // Every reply in full: the lengths below are those the program asked for.
    radio.set_reply_lengths(sim::ReplyLengths::AsAsked);
  }

  LoadCounts load(std::string content) {
    content_ = std::move(content);
    if (content_.empty()) content_.push_back('\n');
    TextFile file(fmemopen(content_.data(), content_.size(), "rb"));
    return load_channels(link, file, events, events);
  }

  // Commands in order, each with the status bytes it asked for, as the
  // exchange reported them to the wire.
  std::vector<Sent> exchanges() const {
    std::vector<Sent> out;
    for (const auto& x : rig::testing::wire_exchanges(wire)) out.push_back({x.frame, x.asked});
    return out;
  }

 private:
  std::string content_;
};

std::string header() {
  std::string h;
  for (int i = 1; i <= 9; ++i) h += "Header line " + std::to_string(i) + "\r\n";
  return h;
}

// Frequency field, tone, mode letter, shown frequency, description, by
// position; any byte may stand in any field.
std::string channel_line(const std::string& freq, char mode, const std::string& shown,
                         const std::string& desc = "test channel") {
  std::string line = freq + std::string(8 - std::min<std::size_t>(freq.size(), 8), ' ');
  line += " 00 ";
  line += mode;
  line += ' ';
  line += std::string(7 - std::min<std::size_t>(shown.size(), 7), ' ') + shown;
  line += "   " + desc + "\r\n";
  return line;
}

const std::vector<std::uint8_t> kVfoA{0, 0, 0, 0, 0x09};
const std::vector<std::uint8_t> kMemory{0, 0, 0, 2, 0x09};

std::vector<Sent> channel_sequence(std::uint8_t n, std::vector<std::uint8_t> freqset,
                                   std::optional<std::uint8_t> mode) {
  freqset.push_back(0x08);
  std::vector<Sent> s{{{0, 0, 0, n, 0x0A}, 8}, {freqset, 5}};
  if (mode) s.push_back({{0, 0, 0, *mode, 0x0A}, 8});
  s.push_back({{0, 0, 0, 0x60, 0x0A}, 86});
  return s;
}

void append(std::vector<Sent>& a, const std::vector<Sent>& b) {
  a.insert(a.end(), b.begin(), b.end());
}

}  // namespace

TEST(LoadChannels, TenValidLinesSendVfoAFourCommandsPerChannelThenMemoryMode) {
  Rig r;
  const char modes[] = "LUCAFKLUCA";
  std::string file = header();
  for (int i = 0; i < 10; ++i)
    file += channel_line("0" + std::to_string(1400000 + 1000 * i), modes[i], "14.0");
  const LoadCounts c = r.load(file);

  std::vector<Sent> want{{kVfoA, 5}};
  for (int i = 0; i < 10; ++i) {
    const std::uint8_t mid = static_cast<std::uint8_t>(i * 0x10);  // "0140i000"
    append(want, channel_sequence(static_cast<std::uint8_t>(i), {0x00, mid, 0x40, 0x01},
                                  link::mode_code(modes[i])));
  }
  want.push_back({kMemory, 5});
  EXPECT_EQ(r.exchanges(), want);
  EXPECT_EQ(c.programmed, 10);
  EXPECT_EQ(c.rejected + c.no_mode + c.skipped, 0);

  const auto& st = r.radio.state();
  EXPECT_EQ(st.mem[0], (sim::Block{1400000, 0, sim::mode::LSB}));
  EXPECT_EQ(st.mem[5], (sim::Block{1405000, 0, sim::mode::FSK}));
  EXPECT_EQ(st.mem[9].freq, 1409000u);
  EXPECT_TRUE(st.memory_mode());
  EXPECT_EQ(r.g.TRXCMEMFILEPARAMS.view().substr(0, 8), "01409000");
  for (const auto& e : r.events.log) EXPECT_EQ(e.rfind("failed", 0), std::string::npos) << e;
}

TEST(LoadChannels, A14310KhzUsbChannelOnLineThirteenGetsItsFourCommandsAsChannel3) {
  Rig r;
  std::string file = header();
  for (int i = 0; i < 3; ++i) file += "short\r\n";
  file += channel_line("01431000", 'U', "14.3100");
  r.load(file);
  std::vector<Sent> want{{kVfoA, 5}};
  append(want, channel_sequence(3, {0x00, 0x10, 0x43, 0x01}, 0x11));
  want.push_back({kMemory, 5});
  EXPECT_EQ(r.exchanges(), want);
}

TEST(LoadChannels, AShortLineIsSkippedAndTheNextLineIsStillTheNextChannel) {
  Rig r;
  std::string file = header();
  file += channel_line("01431000", 'U', "14.3100");
  file += channel_line("00703500", 'C', "7.0350");
  file += std::string(20, 'x') + "\r\n";  // line 12: channel 2
  file += channel_line("14652000", 'F', "146.520");
  const LoadCounts c = r.load(file);
  std::vector<Sent> want{{kVfoA, 5}};
  append(want, channel_sequence(0, {0x00, 0x10, 0x43, 0x01}, 0x11));
  append(want, channel_sequence(1, {0x00, 0x35, 0x70, 0x00}, 0x12));
  append(want, channel_sequence(3, {0x00, 0x20, 0x65, 0x14}, 0x14));
  want.push_back({kMemory, 5});
  EXPECT_EQ(r.exchanges(), want);
  EXPECT_EQ(c.programmed, 3);
  EXPECT_EQ(c.skipped, 7);  // line 12 and the six missing lines
}

TEST(LoadChannels, AFileOfNineLinesOrFewerSelectsVfoAAndMemoryModeOnly) {
  for (const std::string& file : {header(), std::string("one line\n"), std::string()}) {
    Rig r;
    const LoadCounts c = r.load(file);
    EXPECT_EQ(r.exchanges(), (std::vector<Sent>{{kVfoA, 5}, {kMemory, 5}}));
    EXPECT_EQ(c.skipped, 10);
    EXPECT_EQ(r.events.log, (std::vector<std::string>{"memory mode"}));
  }
}

TEST(LoadChannels, LinesAfterLine19AreNeverRead) {
  Rig r;
  std::string file = header();
  for (int i = 0; i < 10; ++i) file += "not a channel\r\n";
  file += channel_line("01431000", 'U', "14.3100");  // line 20
  const LoadCounts c = r.load(file);
  EXPECT_EQ(r.exchanges(), (std::vector<Sent>{{kVfoA, 5}, {kMemory, 5}}));
  EXPECT_EQ(c.programmed, 0);
}

TEST(LoadChannels, ADosEndOfFileByteEndsTheFileWhereItStands) {
  struct Case {
    const char* name;
    std::string file;
    int programmed;
  } cases[] = {
      // After the last line, as DOS copies leave it: nothing changes.
      {"after the last line", header() + channel_line("01431000", 'U', "14.3100") + "\x1A", 1},
      // What follows it is no part of the file, channel lines or not.
      {"between channels",
       header() + channel_line("01431000", 'U', "14.3100") + "\x1A" +
           channel_line("00703500", 'C', "7.0350"),
       1},
      // Its own line ends there: a channel line cut short of 27 characters
      // is no channel line, and a description loses its tail.
      {"inside a channel line",
       header() + channel_line("01431000", 'U', "14.3100", "twenty\x1Ameters") +
           channel_line("00703500", 'C', "7.0350"),
       1},
      {"cutting a line short", header() + "01431000 00 U\x1A 14.3100   test\r\n", 0},
      {"in the header", "Header\x1A\r\n" + header() + channel_line("01431000", 'U', "14.3100"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    EXPECT_EQ(r.load(c.file).programmed, c.programmed);
    EXPECT_EQ(r.exchanges().size(), 2u + 4u * static_cast<std::size_t>(c.programmed));
    for (const std::string& e : r.events.log) EXPECT_NE(e, "read 1") << "channel 1 was read";
  }
  // The description of a channel whose line holds the byte stops before it.
  std::string text = header() + channel_line("01431000", 'U', "14.3100", "twenty\x1Ameters");
  TextFile file(fmemopen(text.data(), text.size(), "rb"));
  const MemoryFileLines lines = read_memory_file(file);
  EXPECT_EQ(lines.channels[0].find('\x1A'), std::string::npos);
  EXPECT_TRUE(lines.channels[0].ends_with("twenty")) << lines.channels[0];
}

TEST(LoadChannels, ARejectedFrequencySoundsOneAlarmAndSendsNothingForItsChannel) {
  for (const std::string& freq : {std::string("        "), std::string("06000000"),
                                  std::string("0143\0x00", 8), std::string("abcdefgh")}) {
    Rig r;
    std::string file = header() + channel_line(freq, 'U', "?");
    file += channel_line("00703500", 'C', "7.0350");
    const LoadCounts c = r.load(file);
    std::vector<Sent> want{{kVfoA, 5}};
    append(want, channel_sequence(1, {0x00, 0x35, 0x70, 0x00}, 0x12));
    want.push_back({kMemory, 5});
    EXPECT_EQ(r.exchanges(), want);
    EXPECT_EQ(c.rejected, 1);
    EXPECT_EQ(r.events.log, (std::vector<std::string>{"read 0", "alarm", "checked 0 rejected",
                                                      "read 1", "checked 1", "memory mode"}));
  }
}

// A field is sent only as it was tested: one whose characters would program
// another frequency than its value names is rejected like one outside the
// coverage, though its value passes the test.
TEST(LoadChannels, AFrequencyFieldIsSentOnlyWhenItsDigitsSpellTheFrequencyTested) {
  struct Case {
    std::string field;
    std::optional<std::vector<std::uint8_t>> freqset;  // none: rejected
  };
  const Case cases[] = {
      {"01431000", std::vector<std::uint8_t>{0x00, 0x10, 0x43, 0x01}},
      {" 1431000", std::vector<std::uint8_t>{0x00, 0x10, 0x43, 0x01}},
      {"   71000", std::vector<std::uint8_t>{0x00, 0x10, 0x07, 0x00}},
      {"14652000", std::vector<std::uint8_t>{0x00, 0x20, 0x65, 0x14}},
      {"1431000.", std::nullopt},  // tests as 14.31 MHz, would program 143.1
      {"1.44E+07", std::nullopt},  // 144 MHz, would program 4.40007
      {"0144e+05", std::nullopt},  // 144 MHz, would program 14.40005
      {"14310.00", std::nullopt},  // 0.1431 MHz, would program 143.1
      {"+1431000", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Rig r;
    const LoadCounts n = r.load(header() + channel_line(c.field, 'U', "14.3100") +
                                channel_line("00703500", 'C', "7.0350"));
    std::vector<Sent> want{{kVfoA, 5}};
    if (c.freqset) append(want, channel_sequence(0, *c.freqset, 0x11));
    append(want, channel_sequence(1, {0x00, 0x35, 0x70, 0x00}, 0x12));
    want.push_back({kMemory, 5});
    EXPECT_EQ(r.exchanges(), want);
    EXPECT_EQ(n.rejected, c.freqset ? 0 : 1);
    EXPECT_EQ(r.events.log[1], c.freqset ? "checked 0" : "alarm");
    EXPECT_EQ(std::count(r.events.log.begin(), r.events.log.end(), "alarm"), c.freqset ? 0 : 1);
  }
}

TEST(LoadChannels, AnUnknownModeLetterProgramsTheChannelWithoutAModeCommand) {
  for (char letter : {'X', 'u', ' ', '\0'}) {
    Rig r;
    const LoadCounts c = r.load(header() + channel_line("01431000", letter, "14.3100"));
    std::vector<Sent> want{{kVfoA, 5}};
    append(want, channel_sequence(0, {0x00, 0x10, 0x43, 0x01}, std::nullopt));
    want.push_back({kMemory, 5});
    EXPECT_EQ(r.exchanges(), want);
    EXPECT_EQ(c.no_mode, 1);
    EXPECT_EQ(c.programmed, 1);
    EXPECT_EQ(r.events.log[1], "checked 0 no mode");
  }
}

TEST(LoadChannels, TheToneFieldAndTheDescriptionNeverReachTheRadio) {
  std::vector<std::vector<Sent>> seen;
  for (const char* tone : {"00", "\x1b["}) {
    Rig r;
    std::string line = channel_line("01431000", 'U', "14.3100", std::string("desc\0\xff", 6));
    line.replace(9, 2, tone);
    r.load(header() + line);
    seen.push_back(r.exchanges());
  }
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[0].size(), 6u);
}

TEST(LoadChannels, ArbitraryBytesNeverBreakTheLoadAndNeverSendMoreThanTheFullSequence) {
  std::mt19937 rng(767);
  for (int round = 0; round < 150; ++round) {
    std::string file;
    const int len = static_cast<int>(rng() % 3000);
    for (int i = 0; i < len; ++i) {
      const unsigned r = rng() % 100;
      // Mostly digits and letters of the mode table, some line ends, any byte.
      file += r < 8    ? '\n'
              : r < 12 ? '\r'
              : r < 50 ? static_cast<char>('0' + rng() % 10)
              : r < 60 ? "LUCAFK"[rng() % 6]
                       : static_cast<char>(rng() % 256);
    }
    Rig r;
    const LoadCounts c = r.load(file);
    const auto sent = r.exchanges();
    ASSERT_GE(sent.size(), 2u);
    ASSERT_LE(sent.size(), 42u);
    EXPECT_EQ(sent.front().frame, kVfoA);
    EXPECT_EQ(sent.back().frame, kMemory);
    EXPECT_EQ(c.programmed + c.rejected + c.skipped, 10);
    EXPECT_EQ(sent.size(), 2u + 4u * c.programmed - c.no_mode);
  }
}
