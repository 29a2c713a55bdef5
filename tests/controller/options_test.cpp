// The command line: the two positional switches, each only in its own place,
// and the long options of this port.
#include "controller/options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "common/built_station.h"
#include "common/config_keys.h"

namespace rig::controller {
namespace {

using A = ParsedCommandLine::Action;

// Drives parse_command_line with argument lists, and in the fixture tests with a configuration
// file too, then checks the action, the options and the error text it returns. Values on the
// command line win over those of the file, and the file wins over the built-in defaults. The
// helpers parse_listen and parse_ptt are also tried directly, with std::nullopt for text they
// refuse. The last tests hold the option table and the list of configuration keys to each other
// and check the fitted station.
TEST(CommandLine, PositionalSwitchesCountOnlyInTheirOwnPlace) {
  struct Case {
    std::vector<std::string> args;
    bool com2, daylight;
    const char* device;
  } cases[] = {
      {{}, false, false, "/dev/ttyS0"},
      {{"/2"}, true, false, "/dev/ttyS1"},
      {{"/2", "/D"}, true, true, "/dev/ttyS1"},
      {{"/2", "/d"}, true, true, "/dev/ttyS1"},
      {{"/D"}, false, false, "/dev/ttyS0"},
      {{"x", "/d"}, false, true, "/dev/ttyS0"},
      {{"-x", "/d"}, false, true, "/dev/ttyS0"},
      {{"/d", "/2"}, false, false, "/dev/ttyS0"},
      {{"/2x", "/dd"}, false, false, "/dev/ttyS0"},
      {{"/2", "/d", "extra", "more"}, true, true, "/dev/ttyS1"},
      // Options do not take a place.
      {{"--quiet", "/2", "--no-color", "/d"}, true, true, "/dev/ttyS1"},
      {{"/2", "--port", "/dev/ttyUSB0"}, true, false, "/dev/ttyUSB0"},
      {{"--", "--quiet", "/d"}, false, true, "/dev/ttyS0"},
  };
  // A switch must be the whole argument in its place: /2 first, /d or /D second. So "/d", "/2"
  // sets neither, while "x", "/d" sets daylight. After "--" the text "--quiet" is no longer an
  // option and fills the first place, which leaves /d in the second.
  for (const Case& c : cases) {
    std::string name;
    for (const auto& a : c.args) name += "'" + a + "' ";
    SCOPED_TRACE(name);
    const auto r = parse_command_line(c.args);
    // The options are worth checking only after Run; a failure here ends the test, so later rows
    // are not tried.
    ASSERT_EQ(r.action, A::Run) << r.error;
    EXPECT_EQ(r.options.com2, c.com2);
    EXPECT_EQ(r.options.daylight, c.daylight);
    // The device follows --port if given, then /2 for ttyS1, and otherwise is ttyS0.
    EXPECT_EQ(port_device(r.options), c.device);
  }
}

TEST(CommandLine, LongOptionsSetTheirValues) {
  // Values come both ways, after "=" and as the next argument. The "-1" is taken as the value of
  // --utc-offset although it begins with a dash.
  const auto r = parse_command_line({"--simulate", "--quiet", "--no-color", "--trace", "t.log",
                                     "--hold-dtr-low", "--hold-rts-low", "--tz-label=CET",
                                     "--utc-offset", "-1"});
  ASSERT_EQ(r.action, A::Run) << r.error;
  const Options& o = r.options;
  EXPECT_TRUE(o.simulate && o.quiet && o.no_color && o.hold_dtr_low && o.hold_rts_low);
  EXPECT_EQ(o.trace, "t.log");
  EXPECT_EQ(o.tz_label, "CET");
  EXPECT_EQ(o.utc_offset, -1);
  // The label gains a blank on each side for the clock.
  EXPECT_EQ(clock_label("CET"), " CET ");
}

TEST(CommandLine, HelpListsEveryExitCodeTheProgramCanEndWith) {
  const std::string help = usage_text();
  for (int code : {0, 64, 69, 70, 71, 74, 75, 76, 77, 78, 130}) {
    const std::string n = std::to_string(code);
    // Each code stands right-aligned in five columns at the start of a line with two blanks after
    // it: 64 is looked for behind three blanks, 130 behind two. This keeps a number elsewhere in
    // the help from passing as an entry.
    EXPECT_NE(help.find("\n" + std::string(5 - n.size(), ' ') + n + "  "), std::string::npos)
        << code;
  }
  EXPECT_EQ(help.find("   79  "), std::string::npos);  // memfill's alone
}

TEST(CommandLine, HelpAndVersionWinAndHelpNamesThePlainKeysOfTheFunctionKeys) {
  EXPECT_EQ(parse_command_line({"/2", "--help"}).action, A::Help);
  EXPECT_EQ(parse_command_line({"--version"}).action, A::Version);
  EXPECT_EQ(parse_command_line({"/2", "--list-ports"}).action, A::ListPorts);
  // --list-ports takes no value, so "=all" is an error and is not ignored.
  EXPECT_EQ(parse_command_line({"--list-ports=all"}).action, A::Error);
  const std::string help = usage_text();
  EXPECT_NE(help.find("; < = > ? @ A B C D do what F1 ... F10 do"), std::string::npos);
  for (const char* opt : {"--port", "--simulate", "--quiet", "--no-color", "--trace",
                          "--hold-dtr-low", "--hold-rts-low", "--tz-label", "--utc-offset"})
    EXPECT_NE(help.find(opt), std::string::npos) << opt;
}

TEST(CommandLine, ListenTakesAPortWithAnAddressInFrontIfWanted) {
  struct Case {
    std::string text;
    std::optional<ListenAddress> want;
  } cases[] = {
      {"4532", ListenAddress{"127.0.0.1", 4532}},
      {"0.0.0.0:4534", ListenAddress{"0.0.0.0", 4534}},
      {"localhost:65535", ListenAddress{"localhost", 65535}},
      {"[::1]:4532", ListenAddress{"::1", 4532}},
      {"0", std::nullopt},
      {"65536", std::nullopt},
      {"+4532", std::nullopt},
      {"45x", std::nullopt},
      {"", std::nullopt},
      {":4532", std::nullopt},
      {"localhost:", std::nullopt},
      {"::1:4532", std::nullopt},  // an IPv6 address needs its brackets
      {"[::1]4532", std::nullopt},
  };
  // A port alone gets the address 127.0.0.1. The port must be plain digits from 1 to 65535, so 0,
  // 65536 and "+4532" are refused, and a colon needs something on both sides. Brackets are dropped
  // from the stored address: "[::1]:4532" gives "::1".
  for (const Case& c : cases) EXPECT_EQ(parse_listen(c.text), c.want) << "'" << c.text << "'";
  const auto r = parse_command_line({"--listen=0.0.0.0:4532", "/2"});
  ASSERT_EQ(r.action, A::Run) << r.error;
  EXPECT_EQ(r.options.listen, (ListenAddress{"0.0.0.0", 4532}));
  EXPECT_TRUE(r.options.com2);
  // Without the option the value stays empty, so no default address is filled in.
  EXPECT_FALSE(parse_command_line({}).options.listen);
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--listen"}, {"--listen", "0"}, {"--listen=host:port"}}) {
    // A missing value, port 0 and a port that is no number must each end in an error of one line.
    const auto e = parse_command_line(bad);
    EXPECT_EQ(e.action, A::Error) << bad.back();
    EXPECT_EQ(e.error.find('\n'), std::string::npos);
  }
  EXPECT_NE(usage_text().find("--listen [ADDRESS:]PORT"), std::string::npos);
}

TEST(CommandLine, PttNamesALineOfTheCatPortOrOfAnotherPortAndHoldsItLow) {
  using platform::ModemLine;
  struct Case {
    std::string text;
    std::optional<PttLine> want;
  } cases[] = {
      {"rts", PttLine{"", ModemLine::Rts}},
      {"DTR", PttLine{"", ModemLine::Dtr}},
      {"/dev/ttyUSB1:rts", PttLine{"/dev/ttyUSB1", ModemLine::Rts}},
      {"/dev/serial/by-id/usb-FTDI:x:dtr", PttLine{"/dev/serial/by-id/usb-FTDI:x", ModemLine::Dtr}},
      {"cts", std::nullopt},
      {":rts", std::nullopt},
      {"/dev/ttyUSB1:", std::nullopt},
      {"", std::nullopt},
  };
  // An empty device stands for the CAT port itself. The text is split at its last colon, since a
  // device path may hold colons too: "usb-FTDI:x:dtr" ends in the line dtr and keeps "usb-FTDI:x"
  // in the path. The line name may be in either case, but only rts and dtr are taken.
  for (const Case& c : cases) EXPECT_EQ(parse_ptt(c.text), c.want) << "'" << c.text << "'";
  // The CAT port's keying line starts low; a second port's does on its own.
  auto r = parse_command_line({"--ptt", "rts", "--tx-limit=900"});
  ASSERT_EQ(r.action, A::Run) << r.error;
  EXPECT_TRUE(r.options.hold_rts_low);
  // Only the line named by --ptt is held low; the other one keeps its setting.
  EXPECT_FALSE(r.options.hold_dtr_low);
  EXPECT_EQ(r.options.tx_limit, 900);
  r = parse_command_line({"--ptt=/dev/ttyUSB1:dtr"});
  EXPECT_FALSE(r.options.hold_dtr_low);
  EXPECT_EQ(r.options.tx_limit, kTxLimitDefault);
  EXPECT_FALSE(parse_command_line({}).options.ptt);
  // A missing value, a misspelt line, limits of 0 and 3601, and a limit with a unit are all
  // refused.
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--ptt"},
                                              {"--ptt", "rst"},
                                              {"--tx-limit", "0"},
                                              {"--tx-limit", "3601"},
                                              {"--tx-limit", "1m"}}) {
    const auto e = parse_command_line(bad);
    EXPECT_EQ(e.action, A::Error) << bad.back();
    EXPECT_EQ(e.error.find('\n'), std::string::npos);
  }
}

TEST(CommandLine, BadOptionsAreReportedInOneLine) {
  // An unknown name, a missing or empty value, and a value given to a plain switch are all errors.
  // The offset must be whole hours, and 24 is too many. A label may not be empty, as long as
  // "EASTERN" or have a blank inside. --simulate and --port exclude each other.
  const std::vector<std::vector<std::string>> bad = {
      {"--colour"},
      {"--port"},
      {"--port", ""},
      {"--quiet=yes"},
      {"--utc-offset", "x"},
      {"--utc-offset", "24"},
      {"--utc-offset=5.5"},
      {"--tz-label", ""},
      {"--tz-label", "EASTERN"},
      {"--tz-label", "E T"},
      {"--simulate", "--port", "/dev/ttyS0"},
  };
  for (const auto& args : bad) {
    const auto r = parse_command_line(args);
    EXPECT_EQ(r.action, A::Error) << args[0];
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

// A configuration file in a scratch folder, removed after the test.
class ConfigFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test programs running at the same time out of each other's
    // folder.
    dir =
        std::filesystem::temp_directory_path() / ("rig_rigdesk_conf_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string write(const char* name, const std::string& text) {
    const std::string p = (dir / name).string();
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // the path is returned and parsed.
    std::ofstream(p) << text;
    return p;
  }
  std::filesystem::path dir;
};

TEST_F(ConfigFile, SetsWhatTheCommandLineLeavesAlone) {
  const std::string conf = write("rigdesk.conf",
                                 "# the station\n"
                                 "port = /dev/ttyUSB7\n"
                                 "station = 6m, 2m, 70b\n"
                                 "quiet = yes\n"
                                 "utc-offset = 5\n"
                                 "listen = 4533\n");
  struct Case {
    std::vector<std::string> args;
    const char* device;
    // Optional, so that an offset nobody set differs from an offset of 0.
    std::optional<int> utc_offset;
  } cases[] = {
      {{}, "/dev/ttyUSB7", 5},
      {{"--port", "/dev/ttyUSB0"}, "/dev/ttyUSB0", 5},
      {{"--utc-offset=-1"}, "/dev/ttyUSB7", -1},
      // The DOS switch is the command line too: COM2 over the file's port.
      {{"/2"}, "/dev/ttyS1", 5},
      {{"/2", "--port", "/dev/ttyUSB0"}, "/dev/ttyUSB0", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // The second argument is the default configuration file, read when --config names no other.
    const auto r = parse_command_line(c.args, conf);
    ASSERT_EQ(r.action, A::Run) << r.error;
    EXPECT_EQ(port_device(r.options), c.device);
    EXPECT_EQ(r.options.utc_offset, c.utc_offset);
    EXPECT_TRUE(r.options.quiet);
    EXPECT_EQ(r.options.listen, (ListenAddress{"127.0.0.1", 4533}));
    // The flags run 6m, 2m, 70a, 70b, tone, so "6m, 2m, 70b" leaves the third and the fifth false.
    EXPECT_EQ(r.options.station, (Station{true, true, false, true, false}));
    EXPECT_EQ(r.options.config, conf);
  }
  // --simulate passes over the file's port, but not one given beside it.
  const auto sim = parse_command_line({"--simulate"}, conf);
  ASSERT_EQ(sim.action, A::Run) << sim.error;
  // An empty port shows that the file's /dev/ttyUSB7 was dropped and did not cause the clash that
  // --port does.
  EXPECT_TRUE(sim.options.port.empty());
  EXPECT_EQ(parse_command_line({"--simulate", "--port", "/dev/ttyS0"}, conf).action, A::Error);
  // --config names another file, which must be there.
  const std::string other = write("other.conf", "port = /dev/ttyACM0\n");
  EXPECT_EQ(port_device(parse_command_line({"--config", other}, conf).options), "/dev/ttyACM0");
  const auto gone = parse_command_line({"--config", (dir / "gone.conf").string()}, conf);
  EXPECT_EQ(gone.action, A::Error);
  EXPECT_NE(gone.error.find("gone.conf"), std::string::npos) << gone.error;
  // The default file may be missing; without one the build's station holds.
  const auto none = parse_command_line({}, (dir / "missing.conf").string());
  ASSERT_EQ(none.action, A::Run) << none.error;
  EXPECT_EQ(none.options.station, kBuiltStation);
  // The path is kept only when a file was really read; compare the rows above, where it equals
  // conf.
  EXPECT_EQ(none.options.config, "");
}

TEST_F(ConfigFile, AnythingWrongInItNamesTheFileTheLineAndTheKeyButHelpStillShows) {
  const std::string conf = write("rigdesk.conf", "port = /dev/ttyUSB0\nstation = 6m, 4m\n");
  const auto r = parse_command_line({}, conf);
  EXPECT_EQ(r.action, A::Error);
  EXPECT_EQ(r.error, conf +
                         ":2: station takes a comma-separated list of 6m, 2m, 70a, 70b and tone "
                         "(or none), not '6m, 4m'");
  for (const char* action : {"--help", "--version", "--list-ports"})
    EXPECT_NE(parse_command_line({action}, conf).action, A::Error) << action;
  // Keys that only memfill reads are passed over; options that are no
  // settings are unknown keys.
  const std::string unknown = write("unknown.conf", "simulate = yes\n");
  EXPECT_NE(parse_command_line({}, unknown).error.find(":1: unknown key 'simulate'"),
            std::string::npos);
}

TEST(CommandLine, TheConfigurationKeysAreTheOptionsTheFileMaySet) {
  Options o;
  // The sets hold views, not copies, so the names must outlive the loops that collect them.
  std::set<std::string_view> in_table, listed;
  for (const auto& row : option_table(o))
    if (row.in_config) in_table.insert(row.name);
  for (const ConfigKey& k : kConfigKeys)
    if (k.rigdesk) listed.insert(k.name);
  // Equality works both ways: an option marked in_config but missing from kConfigKeys fails, and
  // so does a key marked rigdesk that the table does not allow in the file.
  EXPECT_EQ(in_table, listed);
}

TEST(CommandLine, StationListsWhatIsFittedAndReplacesTheBuildsStation) {
  const auto r = parse_command_line({"--station", "2m,tone"});
  ASSERT_EQ(r.action, A::Run) << r.error;
  // The list replaces the built station as a whole: what it does not name is not fitted, whatever
  // kBuiltStation holds.
  EXPECT_EQ(r.options.station, (Station{false, true, false, false, true}));
  EXPECT_EQ(parse_command_line({}).options.station, kBuiltStation);
  // An empty list is an error; a station with nothing fitted is written "none".
  EXPECT_EQ(parse_command_line({"--station", ""}).action, A::Error);
}

}  // namespace
}  // namespace rig::controller
