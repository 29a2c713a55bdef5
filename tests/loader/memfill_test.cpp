// Whole memfill runs against the radio simulator on virtual time: the byte
// log with every pause at its time, the console output on a terminal and off
// one, and the exit code of each way a run can go.
#include "loader/memfill.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/cat_frames.h"
#include "datafiles/memory_file.h"
#include "link/commands.h"
#include "platform/exit_codes.h"
#include "platform/memory_wire.h"
#include "platform/virtual_scheduler.h"
#include "sim/radio_sim.h"
#include "support/simulated_radio.h"

using namespace rig;
namespace fs = std::filesystem;
using platform::Duration;
using platform::ms;

namespace {

class Capture {
 public:
  Capture() : f_(open_memstream(&buf_, &len_)) {}
  ~Capture() {
    std::fclose(f_);
    std::free(buf_);
  }
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  std::FILE* file() { return f_; }
  std::string str() {
    std::fflush(f_);
    return std::string(buf_, len_);
  }

 private:
  char* buf_ = nullptr;
  std::size_t len_ = 0;
  std::FILE* f_;
};

// The channels of the test file: frequency field, mode letter, as shown.
struct Ch {
  std::string freq;
  char mode;
  std::string shown;
};
const std::vector<Ch> kChannels{
    {"01431000", 'U', "14.3100"}, {"00703500", 'C', "7.0350"},  {"00355000", 'L', "3.5500"},
    {"14652000", 'F', "146.520"}, {"02820000", 'U', "28.2000"}, {"05012500", 'U', "50.1250"},
    {"00953000", 'A', "9.5300"},  {"01410000", 'K', "14.1000"}, {"14500000", 'F', "145.000"},
    {"02125000", 'C', "21.2500"},
};
const char* const kProgress[] = {
    "Loading 14.31000 MHz. to memory 0",  "Loading  7.03500 MHz. to memory 1",
    "Loading  3.55000 MHz. to memory 2",  "Loading 146.52000 MHz. to memory 3",
    "Loading 28.20000 MHz. to memory 4",  "Loading 50.12500 MHz. to memory 5",
    "Loading  9.53000 MHz. to memory 6",  "Loading 14.10000 MHz. to memory 7",
    "Loading 145.00000 MHz. to memory 8", "Loading 21.25000 MHz. to memory 9",
};

std::string mem_file(std::vector<Ch> channels = kChannels) {
  std::string s;
  for (int i = 1; i <= 9; ++i) s += "Test memory file, header line " + std::to_string(i) + "\r\n";
  for (const Ch& c : channels) {
    std::string line = c.freq + " 00 " + c.mode + " ";
    line += std::string(7 - c.shown.size(), ' ') + c.shown + "   channel, memfill test\r\n";
    s += line;
  }
  return s;
}

// One exchange as the program should make it: command, status bytes asked
// for, any wait of the program's own just before it, and the status bytes
// the radio answers with when that is fewer (0: as many as asked).
struct Step {
  STRING5 cmd;
  int reply;
  Duration wait_before{0};
  int answered = 0;
};

using Lengths = sim::ReplyLengths;

std::vector<Step> channel_steps(int n, const Ch& c, Lengths lengths = Lengths::AsAsked) {
  const auto lsd = MAKELSDMSD(c.freq, 8);
  const auto set = FREQPARM(lsd.view(), 8);
  return {{link::select_channel(n).frame, 8},
          {link::set_frequency({set.byte(1), set.byte(2), set.byte(3), set.byte(4)}).frame, 5},
          {link::set_mode(*link::mode_code(c.mode)).frame, 8},
          {link::vtom_for_load().frame, 86, Duration{0}, lengths == Lengths::Manual ? 68 : 0}};
}

// 2026-12-20 10:31:12 local: when the tests' backups are made.
const std::tm kSavedAt = [] {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 20;
  t.tm_hour = 10;
  t.tm_min = 31;
  t.tm_sec = 12;
  return t;
}();
const char* const kBackup = "data/backups/TRXC-20261220-103112.MEM";

struct Loader : rig::testing::SimulatedRadio {
  fs::path dir;
  TRXCGLO g;
  platform::RecordingSpeaker speaker{sched};
  Capture out, err;
  std::unique_ptr<loader::LoaderOutput> console;

  explicit Loader(bool terminal = false, Lengths lengths = Lengths::AsAsked) {
    radio.set_reply_lengths(lengths);
    dir = fs::temp_directory_path() /
          ("rig-memfill-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (terminal)
      console = std::make_unique<loader::TerminalOutput>(out.file(), err.file());
    else
      console = std::make_unique<loader::PlainOutput>(out.file(), err.file());
  }
  ~Loader() { fs::remove_all(dir); }

  void file(const std::string& name, const std::string& content) {
    std::ofstream(dir / name, std::ios::binary) << content;
  }
  loader::LoadRequest request(const std::string& code, bool com2 = false) const {
    loader::LoadRequest r;
    r.code_arg = code;
    r.com2 = com2;
    r.port_name = "/dev/ttyUSB0";
    r.folders = {dir, dir / "data", std::nullopt};
    r.clock = [] { return kSavedAt; };
    return r;
  }
  int run(const loader::LoadRequest& r) {
    loader::MemFill m(g, wire, sched, *console, speaker);
    return m.run(r);
  }
  int run(const std::string& code, bool com2 = false) { return run(request(code, com2)); }
  std::string read(const fs::path& rel) const {
    std::ifstream in(dir / rel, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Every byte sent, with its time, as the steps say it should be: the line
  // quiet for 32 ms after the port opens, then command bytes 10 ms apart,
  // the acknowledgement 95 ms after the command, the next exchange 10 ms + N
  // x 3 ms after the acknowledgement's last byte, a documented shorter reply
  // included: it is in long before the pause ends.
  void expect_timeline(const std::vector<Step>& steps) {
    std::vector<std::pair<Duration, std::uint8_t>> want, got;
    Duration t = link::kDrainQuiet;
    for (const Step& s : steps) {
      t += s.wait_before;
      for (int i = 0; i < 5; ++i) want.push_back({t + ms(10 * i), s.cmd.byte(i + 1)});
      for (int i = 0; i < 5; ++i) want.push_back({t + ms(95 + 10 * i), ACKSTRING.byte(i + 1)});
      t += ms(145 + 3 * s.reply);
    }
    for (const auto& b : wire.log())
      if (b.to_radio) got.push_back({b.at, b.byte});
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      ASSERT_EQ(got[i], want[i]) << "byte " << i << " of exchange " << i / 10 << " at "
                                 << got[i].first.count() << " us";
    }
    EXPECT_EQ(sched.now(), t);
  }

  // The commands sent, each with whether it was acknowledged.
  std::vector<std::pair<std::vector<std::uint8_t>, bool>> commands() const {
    std::vector<std::pair<std::vector<std::uint8_t>, bool>> c;
    const auto s = wire.sent();
    for (std::size_t i = 0; i + 5 <= s.size(); i += 5) {
      std::vector<std::uint8_t> f(s.begin() + i, s.begin() + i + 5);
      if (f == std::vector<std::uint8_t>{0, 0, 0, 0, 0x0B} && !c.empty())
        c.back().second = true;
      else
        c.push_back({f, false});
    }
    return c;
  }
};

std::vector<Step> full_load(Lengths lengths = Lengths::AsAsked,
                            const std::vector<Ch>& chans = kChannels) {
  std::vector<Step> s{{CATON, 86},
                      {ACLR, 26, Duration{0}, lengths == Lengths::Manual ? 5 : 0},
                      {link::select_vfo(link::Vfo::A).frame, 5}};
  for (int i = 0; i < static_cast<int>(chans.size()); ++i)
    for (const Step& x : channel_steps(i, chans[static_cast<std::size_t>(i)], lengths))
      s.push_back(x);
  s.push_back({link::select_vfo(link::Vfo::MEMORY).frame, 5});
  s.push_back({CATOFF, 86});
  return s;
}

std::string plain_lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

int count(const std::string& hay, const std::string& needle) {
  int n = 0;
  for (auto p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
  return n;
}

// The terminal's alarm cells blanked again: saved cursor, row 8 column 58,
// 17 blanks in normal attributes, cursor back.
const std::string kAlarmBlanked =
    "\x1b"
    "7\x1b[8;58H\x1b[0m" +
    std::string(17, ' ') +
    "\x1b[0m\x1b"
    "8";

}  // namespace

// Against a radio that answers as the programs ask and one that answers ACLR
// with 5 bytes and VFO to memory with 68, as its documentation says.
TEST(MemFill, AFileOfTenValidChannelsSendsTheWholeSequenceWithEveryPauseOnTimeInBothLengthSets) {
  for (const Lengths lengths : {Lengths::AsAsked, Lengths::Manual}) {
    SCOPED_TRACE(lengths == Lengths::Manual ? "manual lengths" : "full lengths");
    Loader r(/*terminal=*/false, lengths);
    r.file("TRXCDEF.MEM", mem_file());
    EXPECT_EQ(r.run("def"), exitcode::OK);

    const auto steps = full_load(lengths);
    ASSERT_EQ(steps.size(), 2 + 2 + 10 * 4 + 1);  // 2 + 10 x 4 between start-up and CATOFF
    r.expect_timeline(steps);
    std::vector<std::string> lines{"DataFile: TRXCDEF.MEM",
                                   "Memories saved to " + (r.dir / kBackup).string()};
    for (const char* p : kProgress) lines.push_back(p);
    EXPECT_EQ(r.out.str(), plain_lines(lines));
    EXPECT_EQ(r.err.str(), "");

    const auto& st = r.radio.state();
    EXPECT_EQ(st.mem[3], (sim::Block{14652000, 0, sim::mode::FM}));
    EXPECT_EQ(st.mem[9], (sim::Block{2125000, 0, sim::mode::CW}));
    EXPECT_TRUE(st.memory_mode());
    EXPECT_FALSE(st.status & sim::flag::CATS);  // CAT off at the end
    EXPECT_EQ(r.g.COMPORT, 1);
    EXPECT_TRUE(r.g.CLOCKFLAG);           // the loader's exchange leaves it alone
    EXPECT_EQ(r.g.UPDATE.length(), 86u);  // CATOFF's whole record
  }
}

// The lines a terminal shows for text of printable characters, CR, LF and
// escape sequences (skipped: the screen clear at the start).
std::vector<std::string> terminal_lines(const std::string& text) {
  std::vector<std::string> lines{""};
  std::size_t col = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\x1b') {
      while (++i < text.size() && !std::isalpha(static_cast<unsigned char>(text[i]))) {
      }
    } else if (c == '\r') {
      col = 0;
    } else if (c == '\n') {
      lines.emplace_back();
      col = 0;
    } else {
      std::string& l = lines.back();
      if (l.size() <= col) l.resize(col + 1, ' ');
      l[col++] = c;
    }
  }
  for (std::string& l : lines) l.erase(l.find_last_not_of(' ') + 1);
  return lines;
}

TEST(MemFill, OnATerminalTheProgressLineIsRewrittenInPlace) {
  Loader r(/*terminal=*/true);
  r.file("TRXCDEF.MEM", mem_file());
  EXPECT_EQ(r.run("def", /*com2=*/true), exitcode::OK);
  std::string want =
      "\x1b[H\x1b[2JDataFile: TRXCDEF.MEM\nMemories saved to " + (r.dir / kBackup).string() + "\n";
  for (const char* p : kProgress) want += "\r" + std::string(37, ' ') + "\r" + p;
  want += "\n";
  EXPECT_EQ(r.out.str(), want);
  // Channel 9's line is shorter than channel 8's: none of 8's is left over.
  EXPECT_EQ(terminal_lines(r.out.str()),
            (std::vector<std::string>{"DataFile: TRXCDEF.MEM",
                                      "Memories saved to " + (r.dir / kBackup).string(),
                                      kProgress[9], ""}));
  EXPECT_EQ(r.g.COMPORT, 2);
}

TEST(MemFill, AMissingFileStillTurnsCatOffAfterItsOneSecondAndEndsWithNoInput) {
  Loader r;
  EXPECT_EQ(r.run("pak"), exitcode::NO_INPUT);
  r.expect_timeline({{CATON, 86}, {ACLR, 26}, {CATOFF, 86, ms(1000)}});
  EXPECT_EQ(r.out.str(), "");
  EXPECT_EQ(r.err.str(), "memfill: Cannot find memory data file TRXCPAK.MEM (looked in " +
                             r.dir.string() + ", " + (r.dir / "data").string() +
                             ").\nmemfill: Memory channels will NOT be loaded.\n");
}

TEST(MemFill, AFileNamedInLowerCaseIsFoundByItsCode) {
  Loader r;
  r.file("trxcpak.mem", mem_file());
  EXPECT_EQ(r.run("pak"), exitcode::OK);
  EXPECT_EQ(r.out.str().substr(0, 22), "DataFile: TRXCPAK.MEM\n");
}

TEST(MemFill, AFileNamedByItsPathIsLoadedFromThereAloneAndShownEscaped) {
  Loader r;
  fs::create_directories(r.dir / "mine");
  r.file("mine/My \x1b[2J Channels.txt", mem_file());
  // A file in a data folder under the same name is not the one meant.
  r.file("My \x1b[2J Channels.txt", "not a memory data file");
  loader::LoadRequest q = r.request("");
  q.file = r.dir / "mine/My \x1b[2J Channels.txt";
  EXPECT_EQ(r.run(q), exitcode::OK) << r.err.str();
  EXPECT_EQ(r.out.str().find('\x1b'), std::string::npos);
  EXPECT_NE(r.out.str().find("DataFile: " + (r.dir / "mine/My \\x1B[2J Channels.txt").string()),
            std::string::npos)
      << r.out.str();
  EXPECT_EQ(r.radio.state().mem[0].freq, 1431000u);

  Loader gone;
  loader::LoadRequest g = gone.request("");
  g.file = gone.dir / "nowhere.mem";
  EXPECT_EQ(gone.run(g), exitcode::NO_INPUT);
  EXPECT_EQ(gone.err.str(), "memfill: Cannot find memory data file " + g.file.string() +
                                ".\nmemfill: Memory channels will NOT be loaded.\n");
}

TEST(MemFill, ACodeThatCannotNameAFileIsAUsageErrorAndNothingIsSent) {
  for (const char* code : {"/2", "..", "a.b"}) {
    Loader r(/*terminal=*/true);
    EXPECT_EQ(r.run(code), exitcode::USAGE) << code;
    EXPECT_TRUE(r.wire.log().empty());
    EXPECT_EQ(r.out.str(), "");  // not even the screen cleared
    EXPECT_NE(r.err.str().find("letters and digits"), std::string::npos);
  }
}

TEST(MemFill, ARejectedFrequencySoundsTheTwoSecondAlarmAndSendsNothingForItsChannel) {
  Loader r;
  auto chans = kChannels;
  chans[5].freq = "06000000";  // 60 MHz: between 6 m and 2 m
  r.file("TRXCDEF.MEM", mem_file(chans));
  EXPECT_EQ(r.run("def"), exitcode::DATA_REJECTED);

  std::vector<Step> steps{{CATON, 86}, {ACLR, 26}, {link::select_vfo(link::Vfo::A).frame, 5}};
  for (int i = 0; i < 10; ++i) {
    if (i == 5) continue;
    auto ch = channel_steps(i, chans[static_cast<std::size_t>(i)]);
    if (i == 6) ch[0].wait_before = ms(2000);  // the alarm of channel 5
    steps.insert(steps.end(), ch.begin(), ch.end());
  }
  steps.push_back({link::select_vfo(link::Vfo::MEMORY).frame, 5});
  steps.push_back({CATOFF, 86});
  r.expect_timeline(steps);

  const auto& tones = r.speaker.tones();
  ASSERT_EQ(tones.size(), 10u);
  for (std::size_t i = 0; i < tones.size(); ++i) {
    EXPECT_EQ(tones[i].hz, i % 2 == 0 ? 1000 : 800);
    EXPECT_EQ(tones[i].length, ms(50));
  }
  EXPECT_NE(r.out.str().find("Loading 60.00000 MHz. to memory 5\n"), std::string::npos);
  EXPECT_EQ(
      r.err.str(),
      "memfill: Frequency error: channel 5, 60.00000 MHz is outside the radio's coverage: not "
      "loaded\n"
      "memfill: not loaded: channel 5 (60.00000 MHz is outside the radio's coverage)\n");
  EXPECT_EQ(r.out.str().find('\x1b'), std::string::npos);
}

// A field whose characters would program another frequency than the value it
// is tested as gets the same alarm and nothing is sent for it; the progress
// line stays bounded whatever the value, and the last line names every
// channel left out.
TEST(MemFill, AFrequencyFieldThatIsNotDigitsIsRejectedAndTheLastLineNamesEveryChannelLeftOut) {
  Loader r;
  auto chans = kChannels;
  chans[1].freq = "1431000.";  // tests as 14.31 MHz, would program 143.1 MHz
  chans[4].freq = "00001E99";
  chans[7].freq = "06000000";
  r.file("TRXCDEF.MEM", mem_file(chans));
  EXPECT_EQ(r.run("def"), exitcode::DATA_REJECTED);

  std::vector<std::vector<std::uint8_t>> frames;
  for (const auto& [f, acked] : r.commands()) frames.push_back(f);
  EXPECT_EQ(frames.size(), 2 + 2 + 7 * 4 + 1u);
  for (std::uint8_t ch : {1, 4, 7}) {
    const std::vector<std::uint8_t> select{0, 0, 0, ch, 0x0A};
    EXPECT_EQ(std::count(frames.begin(), frames.end(), select), 0) << int(ch);
  }
  const auto& st = r.radio.state();
  EXPECT_EQ(st.mem[1], sim::default_state().mem[1]);

  EXPECT_NE(r.out.str().find("Loading 14.31000 MHz. to memory 1\n"), std::string::npos);
  EXPECT_NE(r.out.str().find("Loading    1e+94 MHz. to memory 4\n"), std::string::npos);
  EXPECT_EQ(
      r.err.str(),
      "memfill: Frequency error: channel 1, frequency field \"1431000.\" is not 8 digits in units "
      "of "
      "10 Hz: not loaded\n"
      "memfill: Frequency error: channel 4, frequency field \"00001E99\" is not 8 digits in units "
      "of "
      "10 Hz: not loaded\n"
      "memfill: Frequency error: channel 7, 60.00000 MHz is outside the radio's coverage: not "
      "loaded\n"
      "memfill: not loaded: channel 1 (frequency field \"1431000.\" is not 8 digits in units "
      "of 10 Hz), channel 4 (frequency field \"00001E99\" is not 8 digits in units of 10 "
      "Hz), channel 7 (60.00000 MHz is outside the radio's coverage)\n");
}

TEST(MemFill, AFrequencyIsWrittenEightWideWithFiveDecimalsAndAHugeOneInExponentForm) {
  EXPECT_EQ(loader::progress_text(146.52, 3), "Loading 146.52000 MHz. to memory 3");
  EXPECT_EQ(loader::progress_text(9.53, 6), "Loading  9.53000 MHz. to memory 6");
  EXPECT_EQ(loader::progress_text(-0.5, 0), "Loading -0.50000 MHz. to memory 0");
  EXPECT_EQ(loader::progress_text(1e94, 0), "Loading    1e+94 MHz. to memory 0");
  EXPECT_EQ(loader::mhz_text(999999.99999, 0), "999999.99999");
  EXPECT_EQ(loader::mhz_text(-2.5e12, 0), "-2.5e+12");
  EXPECT_LE(loader::progress_text(-1.7976931348623157e308, 9).size(), 40u);
}

TEST(MemFill, OnATerminalTheAlarmBlinksAtColumn58Row8AndIsBlankedAfterwards) {
  Loader r(/*terminal=*/true);
  r.file("TRXCDEF.MEM", mem_file({{"        ", 'U', "?"}}));
  EXPECT_EQ(r.run("def"), exitcode::DATA_REJECTED);
  const std::string alarm =
      "\x1b"
      "7\x1b[8;58H\x1b[0;5;97;41m Frequency error \x1b[0m\x1b"
      "8";
  const std::string blank = kAlarmBlanked;
  const std::string out = r.out.str();
  const auto a = out.find(alarm);
  ASSERT_NE(a, std::string::npos) << out;
  EXPECT_EQ(out.find(blank), a + alarm.size());
  EXPECT_EQ(r.err.str(),
            "memfill: not loaded: channel 0 (frequency field \"        \" is not 8 digits in "
            "units of 10 Hz)\n");
}

TEST(MemFill, AStopDuringTheAlarmStillBlanksItSoNothingBlinksOnAfterTheRun) {
  Loader r(/*terminal=*/true);
  r.file("TRXCDEF.MEM", mem_file({{"        ", 'U', "?"}}));
  // The alarm of channel 0 stands from 786 ms (after CATON, ACLR, VFO A) for 2 s.
  r.sched.call_at(ms(1500), [&] { r.sched.request_stop(); });
  EXPECT_EQ(r.run("def"), exitcode::INTERRUPTED);
  const std::string blank = kAlarmBlanked;
  const std::string out = r.out.str();
  const auto a = out.find(" Frequency error ");
  ASSERT_NE(a, std::string::npos) << out;
  EXPECT_NE(out.find(blank, a), std::string::npos) << out;
}

TEST(MemFill, AnUnknownModeLetterLoadsTheChannelWithoutItsModeAndSaysSo) {
  Loader r;
  auto chans = kChannels;
  chans[2].mode = 'x';
  r.file("TRXCDEF.MEM", mem_file(chans));
  EXPECT_EQ(r.run("def"), exitcode::DATA_REJECTED);
  EXPECT_EQ(r.commands().size(), 2 + 2 + 10 * 4 - 1 + 1u);
  EXPECT_NE(r.out.str().find("Loading  3.55000 MHz. to memory 2\n"
                             "Mode letter 'x' of channel 2 is not one of L U C A F K: its mode is "
                             "not set\n"),
            std::string::npos);
}

TEST(MemFill, WithNoRadioTheMemoriesAreUnknownSoNothingIsLoadedAndCatOffIsTriedAgain) {
  Loader r;
  r.radio.faults().no_answer = true;
  r.file("TRXCDEF.MEM", mem_file());
  EXPECT_EQ(r.run("def"), exitcode::EXCHANGE_FAILED);
  const auto cmds = r.commands();
  // CAT on, ACLR, CAT off and its three retries.
  ASSERT_EQ(cmds.size(), 2u + 1 + link::kCatOffRetries);
  for (const auto& c : cmds) EXPECT_FALSE(c.second);  // nothing acknowledged
  EXPECT_EQ(cmds.back().first, (std::vector<std::uint8_t>{0, 0, 0, 1, 0}));
  // A silent radio is told of once, not for each exchange it leaves unanswered.
  EXPECT_EQ(count(r.out.str(), "No answer from radio\n"), 1);
  EXPECT_EQ(count(r.out.str(), "Loading "), 0);
  EXPECT_NE(r.out.str().find("Memory channels will NOT be loaded.\n"), std::string::npos);
  // Output that goes to a file still has the failure on stderr, placed, and
  // how many more went unanswered; the last line says that CAT off was never
  // confirmed.
  EXPECT_EQ(r.err.str(),
            "memfill: No answer from radio while turning CAT on\n"
            "memfill: cannot save the radio's memories before the load: the radio did not "
            "answer CAT on as it should\n"
            "memfill: the radio did not answer the 5 exchanges after that either\n"
            "memfill: the radio did not confirm CAT off: it may still be in CAT mode\n");
  EXPECT_FALSE(fs::exists(r.dir / "data"));
}

TEST(MemFill, ARadioThatGoesSilentDuringTheLoadIsToldOfOnceAndAgainOnlyAfterItAnswered) {
  const auto vtom = [](const sim::RadioSim& radio) {
    const auto& seen = radio.counters().seen;
    return seen.count("VTOM") ? seen.at("VTOM") : 0L;
  };
  // Silent from channel 1 on (its VFO to memory): the failure once, however
  // many channels follow.
  Loader r(/*terminal=*/true);
  r.console = std::make_unique<loader::TerminalOutput>(r.out.file(), r.err.file(), false);
  r.file("TRXCDEF.MEM", mem_file());
  r.sched.add_sleep_hook([&] {
    if (vtom(r.radio) == 2) r.radio.faults().no_answer = true;
  });
  EXPECT_EQ(r.run("def"), exitcode::EXCHANGE_FAILED);
  EXPECT_EQ(count(r.out.str(), "No answer from radio\n"), 1) << r.out.str();
  EXPECT_EQ(count(r.err.str(), "memfill: No answer from radio during channel 1"), 1) << r.err.str();
  EXPECT_EQ(count(r.err.str(), "memfill: No answer from radio"), 1) << r.err.str();
  EXPECT_NE(r.err.str().find("exchanges after that either\n"), std::string::npos) << r.err.str();

  // Silent during channel 3, back for the next ones, silent again from 6:
  // each silence told once.
  Loader twice(/*terminal=*/true);
  twice.file("TRXCDEF.MEM", mem_file());
  int phase = 0;
  twice.sched.add_sleep_hook([&] {
    sim::RadioSim& radio = twice.radio;
    if (phase == 0 && vtom(radio) == 3) {
      radio.faults().no_answer = true;
      phase = 1;
    } else if (phase == 1 && radio.counters().ignored_bytes >= 20) {
      radio.faults().no_answer = false;
      phase = 2;
    } else if (phase == 2 && vtom(radio) == 6) {
      radio.faults().no_answer = true;
      phase = 3;
    }
  });
  EXPECT_EQ(twice.run("def"), exitcode::EXCHANGE_FAILED);
  EXPECT_EQ(phase, 3);
  EXPECT_EQ(count(twice.out.str(), "No answer from radio\n"), 2) << twice.out.str();
}

// A failed final CAT off goes again once the line is quiet: one spoilt echo
// costs a retry, not a radio left in CAT mode.
TEST(MemFill, AFinalCatOffWithABadEchoIsTriedAgainUntilTheRadioConfirmsIt) {
  for (int bad : {1, 3, 4}) {
    SCOPED_TRACE(std::to_string(bad) + " bad CAT off echoes");
    Loader r;
    r.file("TRXCDEF.MEM", mem_file());
    r.radio.faults().corrupt_echo = sim::EchoFault{"CATOFF", bad};
    const bool confirmed = bad <= link::kCatOffRetries;
    EXPECT_EQ(r.run("def"), exitcode::EXCHANGE_FAILED);
    const auto cmds = r.commands();
    ASSERT_EQ(cmds.size(), 44u + std::min(bad + 1, 1 + link::kCatOffRetries));
    EXPECT_EQ(cmds.back().second, confirmed);
    EXPECT_EQ(static_cast<bool>(r.radio.state().status & sim::flag::CATS), !confirmed);
    const std::string last =
        "memfill: the radio did not confirm CAT off: it may still be in CAT "
        "mode\n";
    const std::string err = r.err.str();
    EXPECT_EQ(err.size() >= last.size() && err.substr(err.size() - last.size()) == last, !confirmed)
        << err;
  }
}

void fill_memories(sim::RadioState& st);

// Each channel counts as programmed only when all its commands went through;
// a failed one keeps what it held, no other memory is written in its place,
// and the last line names each channel left out and why.
TEST(MemFill, CountsTellTheTruthUnderBadEchoesAndNoMemoryIsWrittenForAFailedChannel) {
  struct Case {
    const char* what;
    std::function<void(sim::Faults&)> fault;
    std::vector<int> left_out;
    std::string said;
  };
  const Case cases[] = {
      // Commands 5, 10, 15, ...: channel 0's frequency, then every other
      // channel's select.
      {"every fifth echo wrong",
       [](sim::Faults& f) { f.wrong_echo_every = 5; },
       {0, 2, 4, 6, 8},
       "channel 0 (frequency set: Bad echo from radio), channel 2 (channel select: Bad echo from "
       "radio), channel 4 (channel select"},
      {"channel 2's select",
       [](sim::Faults& f) {
         f.corrupt_echo = sim::EchoFault{"MEMCH 2", 1};
       },
       {2},
       "channel 2 (channel select: Bad echo from radio)"},
      {"the sixth VFO to memory",
       [](sim::Faults& f) { f.corrupt_echo = sim::EchoFault{"VTOM"}; },
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       "channel 0 (VFO to memory: Bad echo from radio)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Loader r;
    fill_memories(r.radio.state());
    const auto before = r.radio.state().mem;
    c.fault(r.radio.faults());
    r.file("TRXCDEF.MEM", mem_file());
    EXPECT_EQ(r.run("def"), exitcode::EXCHANGE_FAILED);
    const auto& after = r.radio.state().mem;
    for (int n = 0; n < 10; ++n) {
      SCOPED_TRACE("memory " + std::to_string(n));
      const bool left = std::count(c.left_out.begin(), c.left_out.end(), n) > 0;
      const auto& ch = kChannels[static_cast<std::size_t>(n)];
      const sim::Block loaded{static_cast<std::uint32_t>(std::stoul(ch.freq)), 0,
                              static_cast<std::uint8_t>(*link::mode_code(ch.mode) - 0x10)};
      EXPECT_EQ(after[static_cast<std::size_t>(n)],
                left ? before[static_cast<std::size_t>(n)] : loaded);
    }
    const std::string err = r.err.str();
    const auto line = err.find("memfill: not loaded: ");
    ASSERT_NE(line, std::string::npos) << err;
    EXPECT_EQ(err.find(c.said, line), line + 21) << err;
    for (int n = 0; n < 10; ++n)
      EXPECT_EQ(err.find("channel " + std::to_string(n) + " (", line) != std::string::npos,
                std::count(c.left_out.begin(), c.left_out.end(), n) > 0)
          << n << ": " << err;
  }
}

TEST(MemFill, ABadEchoIsALineOfItsOwnAndTheLoadGoesOnWithTheNextChannel) {
  Loader r(/*terminal=*/true);
  r.radio.faults().wrong_echo_every = 10;
  r.file("TRXCDEF.MEM", mem_file());
  EXPECT_EQ(r.run("def"), exitcode::EXCHANGE_FAILED);
  const std::string out = r.out.str();
  // Commands 10, 20, 30: channel 1's mode, 4's and 7's frequency, where
  // those channels' commands stop; 40: CAT off, which goes again.
  EXPECT_EQ(count(out, "\nBad echo from radio\n"), 4);
  EXPECT_EQ(r.commands().size(), 45u - 1 - 2 - 2 + 1);
  EXPECT_EQ(r.commands().back(), (std::pair{std::vector<std::uint8_t>{0, 0, 0, 1, 0}, true}));
  // stderr is the same terminal here: each failure said once, the channels
  // left out in the last line.
  EXPECT_EQ(r.err.str(),
            "memfill: not loaded: channel 1 (mode set: Bad echo from radio), channel 4 (frequency "
            "set: Bad echo from radio), channel 7 (frequency set: Bad echo from radio)\n");

  // With stderr going elsewhere (2>log), each failure is logged there too.
  Loader l(/*terminal=*/true);
  l.console = std::make_unique<loader::TerminalOutput>(l.out.file(), l.err.file(), false);
  l.radio.faults().wrong_echo_every = 10;
  l.file("TRXCDEF.MEM", mem_file());
  EXPECT_EQ(l.run("def"), exitcode::EXCHANGE_FAILED);
  EXPECT_EQ(count(l.out.str(), "\nBad echo from radio\n"), 4);
  EXPECT_EQ(count(l.err.str(), "\n"), 5);
  EXPECT_EQ(count(l.err.str(), "memfill: Bad echo from radio during channel "), 3);
  EXPECT_EQ(count(l.err.str(), "memfill: Bad echo from radio while turning CAT off"), 1);
}

TEST(MemFill, ALostPortEndsTheRunWithOneLineSayingHowFarItGot) {
  Loader r;
  r.file("TRXCDEF.MEM", mem_file());
  // Channel k's commands start 786 + 901 k ms in; 4500 ms is inside channel 4's.
  r.sched.call_at(ms(4500), [&] { r.wire.set_lost(true); });
  EXPECT_EQ(r.run("def"), exitcode::PORT_LOST);
  EXPECT_EQ(r.err.str(),
            "memfill: port /dev/ttyUSB0 lost during channel 4 (4 of 10 channels programmed): line "
            "lost; the radio may still be in CAT mode\n");

  // A reason that names the device already (the tty line's) is not repeated.
  Loader t;
  t.file("TRXCDEF.MEM", mem_file());
  t.sched.call_at(ms(4500),
                  [&] { t.wire.set_lost(true, "serial port /dev/ttyUSB0 lost: hang-up"); });
  EXPECT_EQ(t.run("def"), exitcode::PORT_LOST);
  EXPECT_EQ(t.err.str(),
            "memfill: serial port /dev/ttyUSB0 lost: hang-up, during channel 4 (4 of 10 channels "
            "programmed); the radio may still be in CAT mode\n");
  EXPECT_EQ(count(r.out.str(), "Loading "), 5);
  // The receiver is detached: nothing reaches the ring any more.
  r.wire.set_lost(false);
  const auto saved = r.g.LASTSAVED;
  r.wire.deliver(0x42);
  EXPECT_EQ(r.g.LASTSAVED, saved);
}

TEST(MemFill, AStopLetsTheExchangeInHandFinishThenTurnsCatOffAndEndsWithInterrupted) {
  struct Case {
    int stop_at_ms;
    bool file;
    std::string said;
    std::size_t commands_before_cat_off;
  };
  // Channel k's commands start 786 + 901 k ms in; 4500 ms is inside channel
  // 4's first command. Without a file, the one-second wait runs from 626 ms.
  const Case cases[] = {
      {100, true, "while turning CAT on", 1},
      {4500, true, "during channel 4 (4 of 10 channels programmed)", 3 + 4 * 4 + 1},
      {1000, false, "after the memory data file was not found", 2},
      {9850, true, "while selecting memory mode (10 of 10 channels programmed)", 3 + 40 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    Loader r(/*terminal=*/true);
    if (c.file) r.file("TRXCDEF.MEM", mem_file());
    r.sched.call_at(ms(c.stop_at_ms), [&] { r.sched.request_stop(); });
    EXPECT_EQ(r.run("def"), exitcode::INTERRUPTED);
    // The last line on stderr (a missing file was said before it).
    const std::string err = r.err.str(), said = "memfill: stopped " + c.said + "\n";
    ASSERT_GE(err.size(), said.size()) << err;
    EXPECT_EQ(err.substr(err.size() - said.size()), said) << err;
    EXPECT_EQ(err.size() == said.size(), c.file) << err;
    const auto cmds = r.commands();
    ASSERT_EQ(cmds.size(), c.commands_before_cat_off + 1);
    for (const auto& x : cmds) EXPECT_TRUE(x.second);  // each one acknowledged
    EXPECT_EQ(cmds.back().first, (std::vector<std::uint8_t>{0, 0, 0, 1, 0}));
    EXPECT_FALSE(r.radio.state().status & sim::flag::CATS);
    EXPECT_EQ(r.radio.counters().not_acknowledged, 0);
    // A progress line was ended before the message.
    if (c.file && c.stop_at_ms > 1000) {
      EXPECT_EQ(r.out.str().back(), '\n');
    }
  }
}

// One Ctrl+C during the final CAT off lets it finish, and a first try the
// radio spoilt is still tried again; the run ends as stopped either way.
TEST(MemFill, AStopDuringTheLastCatOffLetsItFinishAndStillEndsWithInterrupted) {
  for (const bool bad_first : {false, true}) {
    SCOPED_TRACE(bad_first ? "its first echo bad" : "its first try good");
    Loader r;
    r.file("TRXCDEF.MEM", mem_file());
    if (bad_first) r.radio.faults().corrupt_echo = sim::EchoFault{"CATOFF", 1};
    const Duration cat_off_at = ms(786 + 10 * 901 + 160 + 100);
    r.sched.call_at(cat_off_at, [&] { r.sched.request_stop(); });
    EXPECT_EQ(r.run("def"), exitcode::INTERRUPTED);
    EXPECT_EQ(r.commands().size(), bad_first ? 46u : 45u);
    EXPECT_TRUE(r.commands().back().second);
    EXPECT_FALSE(r.radio.state().status & sim::flag::CATS);
    const std::string err = r.err.str();
    EXPECT_NE(err.find("memfill: stopped while turning CAT off"), std::string::npos) << err;
    EXPECT_EQ(err.find("may still be in CAT mode"), std::string::npos) << err;
  }

  // --save holds to CAT off's answer the same way: stopped during its first
  // try, which the radio spoilt, it still tries again until CAT is off, and
  // writes nothing.
  Loader s;
  s.radio.faults().corrupt_echo = sim::EchoFault{"CATOFF", 1};
  auto q = s.request("");
  q.save_code = "old";
  // CAT on ends 435 ms in (the drain, then 403 ms); CAT off's echo is read
  // 95 ms later.
  s.sched.call_at(ms(470), [&] { s.sched.request_stop(); });
  EXPECT_EQ(s.run(q), exitcode::INTERRUPTED);
  EXPECT_EQ(s.radio.counters().seen.at("CATOFF"), 2);
  EXPECT_FALSE(s.radio.state().status & sim::flag::CATS);
  EXPECT_FALSE(fs::exists(s.dir / "TRXCOLD.MEM"));
  const std::string err = s.err.str();
  EXPECT_NE(err.find("memfill: stopped while turning CAT off (nothing saved)\n"), std::string::npos)
      << err;
  EXPECT_EQ(err.find("may still be in CAT mode"), std::string::npos) << err;
}

// Ctrl+C tapped twice, or once more while CAT goes off, still lets CAT off
// go out; only a third request leaves at once, and says what that may leave.
TEST(MemFill, FurtherStopsLetCatOffGoOutAndOnlyAThirdLeavesAtOnce) {
  struct Case {
    const char* what;
    std::vector<int> stops_ms;
    bool cat_off;
    Duration ends_at;
  };
  // Channel 4's first command runs from 4422 to 4591 ms; CAT off follows,
  // to 4994 ms.
  const Case cases[] = {
      {"tapped twice 60 ms apart", {4500, 4560}, true, ms(4994)},
      {"again during CAT off", {4500, 4700}, true, ms(4994)},
      {"a third time during CAT off", {4500, 4560, 4700}, false, ms(4700)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Loader r;
    r.file("TRXCDEF.MEM", mem_file());
    for (int at : c.stops_ms) r.sched.call_at(ms(at), [&] { r.sched.request_stop(); });
    EXPECT_EQ(r.run("def"), exitcode::INTERRUPTED);
    EXPECT_EQ(r.err.str(), std::string("memfill: stopped during channel 4 (4 of 10 channels "
                                       "programmed)") +
                               (c.cat_off ? "" : "; the radio may still be in CAT mode") + "\n");
    EXPECT_EQ(r.sched.now(), c.ends_at);
    EXPECT_EQ(r.commands().back(),
              (std::pair{std::vector<std::uint8_t>{0, 0, 0, 1, 0}, c.cat_off}));
    EXPECT_EQ(static_cast<bool>(r.radio.state().status & sim::flag::CATS), !c.cat_off);
  }
}

// Files that hold no channel, or that no memory data file could be: each is
// said in one line on stderr after CAT is off, with its own exit code, and
// reading never runs away.
TEST(MemFill, FilesThatLoadNothingOrCannotBeReadSaySoAndEndWithTheirOwnCode) {
  std::string cr_only = mem_file();
  std::erase(cr_only, '\n');
  std::string overlong = mem_file();
  const auto line13 = overlong.find("00355000");  // channel 2's line
  overlong.insert(line13, std::string(datafiles::kMaxLineBytes + 1, ' '));
  struct Case {
    std::string what;
    std::function<void(Loader&)> make;
    int code;
    std::string said;      // on stderr, after the file's name
    std::size_t commands;  // CAT on, ACLR, VFO A, 4 per channel, memory mode, CAT off
    int loaded;            // channels programmed
  };
  const auto write = [](std::string content) {
    return [content](Loader& r) { r.file("TRXCDEF.MEM", content); };
  };
  const auto link_to = [](const char* target) {
    return [target](Loader& r) { fs::create_symlink(target, r.dir / "TRXCDEF.MEM"); };
  };
  const auto sparse = [](Loader& r) {
    std::ofstream(r.dir / "TRXCDEF.MEM").put('x');
    fs::resize_file(r.dir / "TRXCDEF.MEM", std::uintmax_t{20} << 30);  // 20 GiB, all holes
  };
  const Case cases[] = {
      {"an empty file", write(""), exitcode::DATA_REJECTED,
       ": no channel lines (lines 10 to 19, 27 characters or more): none loaded", 5, 0},
      {"nine header lines", write(mem_file({})), exitcode::DATA_REJECTED,
       ": no channel lines (lines 10 to 19, 27 characters or more): none loaded", 5, 0},
      {"CR line ends", write(cr_only), exitcode::OK, "", 45, 10},
      {"a line past the bound", write(overlong), exitcode::LINE_TOO_LONG,
       ": line 12 runs on past 1 MiB: not a memory data file, the rest was not read", 5 + 2 * 4, 2},
      {"a sparse file of 20 GiB", sparse, exitcode::LINE_TOO_LONG,
       ": line 1 runs on past 1 MiB: not a memory data file, the rest was not read", 5, 0},
      {"a file whose reading fails", link_to("/proc/self/mem"), exitcode::NO_INPUT,
       ": reading failed at line 1: Input/output error; the rest was not loaded", 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Loader r;
    c.make(r);
    EXPECT_EQ(r.run("def"), c.code);
    EXPECT_EQ(r.out.str().substr(0, 22), "DataFile: TRXCDEF.MEM\n");
    const std::string err = r.err.str();
    if (c.said.empty()) {
      EXPECT_EQ(err, "");
    } else {
      EXPECT_EQ(count(err, "\n"), 1) << err;
      EXPECT_NE(err.find((r.dir / "TRXCDEF.MEM").string()), std::string::npos) << err;
      EXPECT_NE(err.find(c.said), std::string::npos) << err;
    }
    const auto cmds = r.commands();
    EXPECT_EQ(cmds.size(), c.commands);
    EXPECT_EQ(r.radio.counters().seen.count("VTOM") ? r.radio.counters().seen.at("VTOM") : 0,
              c.loaded);
    EXPECT_EQ(cmds.back().first, (std::vector<std::uint8_t>{0, 0, 0, 1, 0}));
    EXPECT_FALSE(r.radio.state().status & sim::flag::CATS);
  }
}

TEST(MemFill, AFileThatIsThereButCannotBeOpenedIsNotCalledMissing) {
  Loader r;
  r.file("TRXCDEF.MEM", mem_file());
  fs::permissions(r.dir / "TRXCDEF.MEM", fs::perms::none);
  // Root may read anything: the run is then made by a child as nobody.
  int code = 0;
  if (::geteuid() == 0) {
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(out[0]);
      if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
        ::_exit(100);
      const int rc = r.run("def");
      const std::string err = r.err.str() + "\x01" + std::to_string(r.commands().size());
      [[maybe_unused]] auto n = ::write(out[1], err.data(), err.size());
      ::_exit(rc);
    }
    ::close(out[1]);
    std::string got;
    char buf[512];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) got.append(buf, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    code = WEXITSTATUS(status);
    ASSERT_NE(code, 100) << "cannot become nobody";
    const auto sep = got.find('\x01');
    ASSERT_NE(sep, std::string::npos);
    EXPECT_EQ(got.substr(sep + 1), "3");  // CAT on, ACLR, CAT off
    got.resize(sep);
    EXPECT_EQ(got, "memfill: cannot read memory data file " + (r.dir / "TRXCDEF.MEM").string() +
                       ": Permission denied; memory channels will NOT be loaded\n");
  } else {
    code = r.run("def");
    EXPECT_EQ(r.err.str(), "memfill: cannot read memory data file " +
                               (r.dir / "TRXCDEF.MEM").string() +
                               ": Permission denied; memory channels will NOT be loaded\n");
    EXPECT_EQ(r.out.str().find("Cannot find"), std::string::npos);
    EXPECT_EQ(r.commands().size(), 3u);
  }
  EXPECT_EQ(code, exitcode::NO_INPUT);
}

TEST(MemFill, AFileOfYourOwnThatIsNoRegularFileIsRefusedWithoutWaitingOnIt) {
  // A FIFO nobody writes would hold the run for ever; a directory or a
  // device is no data file. Each is said plainly, and the run ends with 66
  // after CAT off, as for a file that cannot be read.
  const std::pair<std::string, std::string> cases[] = {
      {"fifo.mem", "not a regular file (a FIFO, a device or a socket)"},
      {"folder.mem", "Is a directory"},
      {"/dev/zero", "not a regular file (a FIFO, a device or a socket)"},
  };
  for (const auto& [name, why] : cases) {
    SCOPED_TRACE(name);
    Loader l;
    ASSERT_EQ(::mkfifo((l.dir / "fifo.mem").c_str(), 0600), 0);
    fs::create_directories(l.dir / "folder.mem");
    const fs::path path = name.starts_with("/") ? fs::path(name) : l.dir / name;
    loader::LoadRequest req = l.request("");
    req.file = path;
    EXPECT_EQ(l.run(req), exitcode::NO_INPUT);
    EXPECT_EQ(l.err.str(), "memfill: cannot read memory data file " + path.string() + ": " + why +
                               "; memory channels will NOT be loaded\n");
    EXPECT_EQ(l.commands().size(), 3u);  // CAT on, ACLR, CAT off
  }
}

// What the radio's memories hold, frequency and mode (a load never sends a
// tone, so a tone cannot be put back).
std::vector<std::pair<std::uint32_t, std::uint8_t>> memories(const sim::RadioState& st) {
  std::vector<std::pair<std::uint32_t, std::uint8_t>> m;
  for (const auto& b : st.mem) m.push_back({b.freq, b.mode});
  return m;
}

// Memories unlike the test file's and unlike the simulator's defaults.
void fill_memories(sim::RadioState& st) {
  const sim::Block before[10] = {
      {187500, 0, sim::mode::LSB},   {14652000, 58, sim::mode::FM}, {1010000, 0, sim::mode::CW},
      {2840000, 0, sim::mode::USB},  {5012500, 0, sim::mode::USB},  {55000, 0, sim::mode::AM},
      {1410000, 0, sim::mode::FSK},  {14500000, 40, sim::mode::FM}, {45000000, 0, sim::mode::FM},
      {99999999, 0, sim::mode::USB},
  };
  for (int n = 0; n < 10; ++n) st.mem[static_cast<std::size_t>(n)] = before[n];
}

TEST(MemFill, BeforeTheFirstCommandOfALoadTheMemoriesAreSavedAsAFileThatLoadsThemBack) {
  Loader r;
  fill_memories(r.radio.state());
  const auto before = memories(r.radio.state());
  r.file("TRXCDEF.MEM", mem_file());
  // The backup must stand before the load's first command reaches the radio.
  bool saved_before_first_command = false;
  std::vector<std::uint8_t> frame;
  r.wire.set_peer([&](std::uint8_t b) {
    frame.push_back(b);
    if (frame.size() == 5) {
      // Channel 0's select, after CAT on, ACLR and VFO A.
      if (frame == std::vector<std::uint8_t>{0, 0, 0, 0, 0x0A} && r.commands().size() == 4)
        saved_before_first_command = fs::exists(r.dir / kBackup);
      frame.clear();
    }
    r.radio.receive(b);
  });
  EXPECT_EQ(r.run("def"), exitcode::OK);
  EXPECT_TRUE(saved_before_first_command);
  EXPECT_NE(memories(r.radio.state()), before);

  // The backup in the format: nine header lines, then each channel as it was.
  const std::string text = r.read(kBackup);
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[0], "FT-767GX memory data file: the radio's ten memories as they were");
  EXPECT_EQ(lines[1], "Saved by memfill before loading TRXCDEF.MEM, 2026-12-20 10:31:12.");
  EXPECT_EQ(lines[10], "14652000 58 F 146.520   memory 1, 146.52000 MHz, tone 88.5 Hz");
  EXPECT_EQ(lines[14], "00055000 00 A  0.5500   memory 5, 0.55000 MHz");
  for (int n = 0; n < 10; ++n) {
    const auto f = datafiles::take_fields(lines[static_cast<std::size_t>(9 + n)]);
    EXPECT_EQ(std::stoul(f.freqstring), before[static_cast<std::size_t>(n)].first) << n;
  }

  // Loaded back under a code of its own, it puts the memories back.
  fs::copy_file(r.dir / kBackup, r.dir / "TRXCBAK.MEM");
  r.wire.set_peer([&](std::uint8_t b) { r.radio.receive(b); });
  EXPECT_EQ(r.run("bak"), exitcode::DATA_REJECTED);  // 999.99999 MHz is outside coverage
  auto after = memories(r.radio.state());
  EXPECT_EQ(after[9].first, 2125000u);  // not put back: the radio could not tune it
  after[9] = before[9];
  EXPECT_EQ(after, before);
  // That load saved its own backup beside the first, which is left as it was.
  EXPECT_TRUE(fs::exists(r.dir / "data/backups/TRXC-20261220-103112-2.MEM"));
  EXPECT_EQ(r.read(kBackup), text);
}

TEST(MemFill, ABackupThatCannotBeWrittenStopsTheLoadBeforeAnythingIsSent) {
  struct Case {
    const char* what;
    std::function<void(Loader&, loader::LoadRequest&)> arrange;
    std::string why;
  };
  const std::vector<Case> cases{
      {"data folder is a file",
       [](Loader& l, loader::LoadRequest&) { l.file("data", "not a folder"); }, "data/backups: "},
      {"no data folder", [](Loader&, loader::LoadRequest& q) { q.folders.user.reset(); },
       "no data folder (set HOME or XDG_DATA_HOME)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Loader r;
    r.file("TRXCDEF.MEM", mem_file());
    auto q = r.request("def");
    c.arrange(r, q);
    const auto before = memories(r.radio.state());
    EXPECT_EQ(r.run(q), exitcode::CANT_CREATE);
    r.expect_timeline({{CATON, 86}, {ACLR, 26}, {CATOFF, 86}});
    EXPECT_EQ(memories(r.radio.state()), before);
    EXPECT_EQ(r.err.str().rfind("memfill: cannot save the radio's memories before the load: ", 0),
              0u);
    EXPECT_NE(r.err.str().find(c.why), std::string::npos) << r.err.str();
    EXPECT_EQ(r.out.str(), "DataFile: TRXCDEF.MEM\nMemory channels will NOT be loaded.\n");
  }
}

TEST(MemFill, SaveWritesTheMemoriesAndSendsOnlyCatOnAndOffAndReplacesAFileOnlyWithForce) {
  Loader r;
  fill_memories(r.radio.state());
  auto q = r.request("");
  q.save_code = "old";
  EXPECT_EQ(r.run(q), exitcode::OK);
  r.expect_timeline({{CATON, 86}, {CATOFF, 86}});
  EXPECT_EQ(r.out.str(), "Memories saved to TRXCOLD.MEM\n");
  const std::string saved = r.read("TRXCOLD.MEM");
  EXPECT_NE(saved.find("\r\n14652000 58 F 146.520   memory 1,"), std::string::npos);
  EXPECT_NE(saved.find("Saved by memfill --save, 2026-12-20 10:31:12."), std::string::npos);
  EXPECT_FALSE(fs::exists(r.dir / "data"));  // no backup: nothing is loaded

  // A second save refuses to overwrite, before it sends anything.
  Loader again;
  again.file("TRXCOLD.MEM", "keep me\r\n");
  auto q2 = again.request("");
  q2.save_code = "old";
  EXPECT_EQ(again.run(q2), exitcode::CANT_CREATE);
  EXPECT_TRUE(again.wire.log().empty());
  EXPECT_EQ(again.read("TRXCOLD.MEM"), "keep me\r\n");
  EXPECT_EQ(again.err.str(),
            "memfill: TRXCOLD.MEM exists: not overwritten (--force replaces it)\n");

  q2.force = true;
  EXPECT_EQ(again.run(q2), exitcode::OK);
  EXPECT_EQ(again.read("TRXCOLD.MEM").substr(0, 27), "FT-767GX memory data file: ");

  // A file a load would take for the same code counts as there, whatever
  // its case; --force replaces that one rather than hide it behind another.
  Loader lower;
  lower.file("trxcold.mem", "keep me\r\n");
  auto q4 = lower.request("");
  q4.save_code = "old";
  EXPECT_EQ(lower.run(q4), exitcode::CANT_CREATE);
  EXPECT_EQ(lower.err.str(),
            "memfill: trxcold.mem exists: not overwritten (--force replaces it)\n");
  q4.force = true;
  EXPECT_EQ(lower.run(q4), exitcode::OK);
  EXPECT_EQ(lower.read("trxcold.mem").substr(0, 27), "FT-767GX memory data file: ");
  EXPECT_FALSE(fs::exists(lower.dir / "TRXCOLD.MEM"));

  // Stopped during CAT on: CAT goes off again and nothing is written.
  Loader stopped;
  auto q3 = stopped.request("");
  q3.save_code = "new";
  stopped.sched.call_at(ms(100), [&] { stopped.sched.request_stop(); });
  EXPECT_EQ(stopped.run(q3), exitcode::INTERRUPTED);
  EXPECT_EQ(stopped.err.str(), "memfill: stopped while turning CAT on (nothing saved)\n");
  EXPECT_EQ(stopped.commands().size(), 2u);
  EXPECT_FALSE(stopped.radio.state().status & sim::flag::CATS);
  EXPECT_FALSE(fs::exists(stopped.dir / "TRXCNEW.MEM"));
}

// A backup, and --save, only from a record the radio verifiably sent: under
// each fault nothing is written, nothing is loaded, one line says why, and
// CAT still goes off at the end.
TEST(MemFill, ARecordTheRadioDidNotVerifiablySendIsNeitherSavedNorLoadedOver) {
  struct Case {
    const char* what;
    std::function<void(sim::Faults&)> fault;
    std::string why;
    // For --save, whose exchange after CAT on is CAT off: the fault there.
    std::function<void(sim::Faults&)> save_fault = nullptr;
  };
  const Case cases[] = {
      // The stray copy passes for CAT on's all-zero echo; the record read
      // after it is five bytes out of place.
      {"CAT on's echo told twice", [](sim::Faults& f) { f.doubled_echo = sim::EchoFault{"CATON"}; },
       "the radio sent 5 bytes more than its answer to CAT on"},
      // As many bytes as asked for after a good echo, a place out: only the
      // record's own fields tell.
      {"a stray byte before CAT on's answer",
       [](sim::Faults& f) { f.slipped_reply = sim::EchoFault{"CATON"}; },
       "the status byte (01) says CAT is off in the radio's answer to CAT on: it is out of "
       "step"},
      {"a byte of CAT on's answer lost, a stray one after it",
       [](sim::Faults& f) { f.lost_lead_byte = sim::EchoFault{"CATON"}; },
       "the operating frequency (80 01 42 50) is past any band the radio has in the radio's "
       "answer to CAT on: it is out of step"},
      {"a memory that is no BCD", [](sim::Faults& f) { f.non_bcd_memory = 3; },
       "memory 3's frequency in the radio's answer to CAT on is not decimal digits (8C 10 00 00)"},
      {"a short answer to CAT on", [](sim::Faults& f) { f.short_reply = 18; },
       "the radio's answer to CAT on held 68 of 86 bytes"},
      {"a bad echo on CAT on", [](sim::Faults& f) { f.corrupt_echo = sim::EchoFault{"CATON"}; },
       "the radio did not answer CAT on as it should"},
      {"a bad echo right after CAT on",
       [](sim::Faults& f) { f.corrupt_echo = sim::EchoFault{"ACLR"}; },
       "the exchange after CAT on failed, so its answer may not have ended where it should",
       [](sim::Faults& f) {
         f.corrupt_echo = sim::EchoFault{"CATOFF", 1};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A load.
    Loader r;
    fill_memories(r.radio.state());
    const auto before = r.radio.state().mem;
    c.fault(r.radio.faults());
    r.file("TRXCDEF.MEM", mem_file());
    EXPECT_EQ(r.run("def"), exitcode::EXCHANGE_FAILED);
    EXPECT_EQ(r.radio.state().mem, before);
    EXPECT_EQ(r.radio.counters().seen.count("VTOM"), 0u);
    EXPECT_FALSE(fs::exists(r.dir / "data/backups"));
    EXPECT_NE(r.err.str().find(
                  "memfill: cannot save the radio's memories before the load: " + c.why + "\n"),
              std::string::npos)
        << r.err.str();
    EXPECT_NE(r.out.str().find("Memory channels will NOT be loaded.\n"), std::string::npos);
    EXPECT_FALSE(r.radio.state().status & sim::flag::CATS);

    // --save --force over a file that is there.
    Loader s;
    fill_memories(s.radio.state());
    (c.save_fault ? c.save_fault : c.fault)(s.radio.faults());
    s.file("TRXCOLD.MEM", "keep me\r\n");
    auto q = s.request("");
    q.save_code = "old";
    q.force = true;
    EXPECT_EQ(s.run(q), exitcode::EXCHANGE_FAILED);
    EXPECT_EQ(s.read("TRXCOLD.MEM"), "keep me\r\n");
    EXPECT_NE(s.err.str().find("memfill: " + c.why + ": nothing written\n"), std::string::npos)
        << s.err.str();
    // A save programs nothing: its lines never count channels.
    EXPECT_EQ(s.err.str().find("channels programmed"), std::string::npos) << s.err.str();
    EXPECT_FALSE(s.radio.state().status & sim::flag::CATS);
  }
}

// A radio four times slower than the line's pauses allow is read whole and
// loaded as any other; its bytes only take longer.
TEST(MemFill, ARadioAnsweringAt12MsAByteIsReadWholeAndLoadedInBothLengthSets) {
  for (const Lengths lengths : {Lengths::AsAsked, Lengths::Manual}) {
    SCOPED_TRACE(lengths == Lengths::Manual ? "manual lengths" : "full lengths");
    Loader r(/*terminal=*/false, lengths);
    r.radio.faults().byte_time = ms(12);
    r.file("TRXCDEF.MEM", mem_file());
    EXPECT_EQ(r.run("def"), exitcode::OK) << r.err.str();
    EXPECT_EQ(r.err.str(), "");
    EXPECT_EQ(r.commands().size(), 45u);
    EXPECT_EQ(r.radio.counters().not_acknowledged, 0);
    EXPECT_EQ(r.radio.state().mem[9], (sim::Block{2125000, 0, sim::mode::CW}));
    EXPECT_TRUE(fs::exists(r.dir / kBackup));
    EXPECT_FALSE(r.radio.state().status & sim::flag::CATS);
  }
}

// What is still on the line when the port opens (the tail of an answer to a
// program killed mid-exchange) is waited out and dropped before CAT on.
TEST(MemFill, TheTailOfAnEarlierAnswerIsWaitedOutBeforeCatOn) {
  Loader r;
  r.file("TRXCDEF.MEM", mem_file());
  const Duration last = ms(50);
  for (Duration t{0}; t <= last; t += platform::Duration{2292})
    r.sched.call_at(t, [&] { r.wire.deliver(0x14); });
  EXPECT_EQ(r.run("def"), exitcode::OK) << r.out.str() << r.err.str();
  const auto first = std::find_if(r.wire.log().begin(), r.wire.log().end(),
                                  [](const platform::WireByte& b) { return b.to_radio; });
  ASSERT_NE(first, r.wire.log().end());
  EXPECT_GE(first->at, platform::Instant{last + link::kDrainQuiet - platform::Duration{2292}});
  EXPECT_LT(first->at, platform::Instant{last + link::kDrainQuiet + ms(3)});
  EXPECT_EQ(r.commands().size(), 45u);
}

// Output that cannot be written (a full disk) is an error said on stderr
// after the load, which still runs to CAT off; a reader that left (EPIPE) is
// none.
TEST(MemFill, AWriteErrorOnTheOutputIsAnErrorAndCatStillGoesOff) {
  for (const bool terminal : {false, true}) {
    SCOPED_TRACE(terminal ? "terminal output" : "plain output");
    Loader r;
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    if (terminal)
      r.console = std::make_unique<loader::TerminalOutput>(full, r.err.file());
    else
      r.console = std::make_unique<loader::PlainOutput>(full, r.err.file());
    r.file("TRXCDEF.MEM", mem_file());
    EXPECT_EQ(r.run("def"), exitcode::CANT_CREATE);
    EXPECT_EQ(r.err.str(), "memfill: cannot write to standard output: No space left on device\n");
    EXPECT_EQ(r.commands().size(), 45u);
    EXPECT_EQ(r.radio.state().mem[9], (sim::Block{2125000, 0, sim::mode::CW}));
    EXPECT_FALSE(r.radio.state().status & sim::flag::CATS);
    r.console.reset();
    std::fclose(full);
  }

  // A pipe whose reader has gone.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  std::signal(SIGPIPE, SIG_IGN);
  std::FILE* gone = ::fdopen(fds[1], "w");
  Loader p;
  p.console = std::make_unique<loader::PlainOutput>(gone, p.err.file());
  p.file("TRXCDEF.MEM", mem_file());
  EXPECT_EQ(p.run("def"), exitcode::OK);
  EXPECT_EQ(p.err.str(), "");
  p.console.reset();
  std::fclose(gone);
}

// Paths and names from outside are shown with their control characters
// escaped: a data folder from the environment, a port from the command line.
TEST(MemFill, PathsAndNamesFromOutsideAreShownEscaped) {
  Loader r(/*terminal=*/true);
  r.file("TRXCDEF.MEM", mem_file());
  auto q = r.request("def");
  q.folders.user = r.dir / "data\x1b[2J";
  EXPECT_EQ(r.run(q), exitcode::OK);
  EXPECT_NE(r.out.str().find("Memories saved to " + r.dir.string() +
                             "/data\\x1B[2J/backups/TRXC-20261220-103112.MEM\n"),
            std::string::npos)
      << r.out.str();
  EXPECT_EQ(r.out.str().find("\x1b[2J", 10), std::string::npos);  // only the screen's own clear

  Loader l;
  l.file("TRXCDEF.MEM", mem_file());
  auto p = l.request("def");
  p.port_name = "/dev/ttyUSB0\x1b]2;x\a";
  l.sched.call_at(ms(2000), [&] { l.wire.set_lost(true); });
  EXPECT_EQ(l.run(p), exitcode::PORT_LOST);
  EXPECT_EQ(l.err.str().find('\x1b'), std::string::npos) << l.err.str();
  EXPECT_NE(l.err.str().find("memfill: port /dev/ttyUSB0\\x1B]2;x\\x07 lost"), std::string::npos);
}
