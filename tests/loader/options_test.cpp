// memfill's command line: options anywhere, the two positional arguments of
// the loader in their order, and a file code that is safe to build a path from.
#include "loader/options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "common/built_station.h"
#include "common/config_keys.h"
#include "platform/exit_codes.h"

using namespace rig::loader;

namespace {

// Builds the argc and argv that main would get: {"def"} becomes argc 2 and argv {"memfill", "def",
// nullptr}. Without a second argument config is nullopt, the case of no configuration file.
ParsedCommandLine parse(std::vector<std::string> args,
                        const std::optional<std::string>& config = {}) {
  // Must come before the pointers are taken: an insert moves the strings, and a.data() would then
  // point at the wrong text or at freed memory.
  args.insert(args.begin(), "memfill");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // argc counts the program name but not the closing null. The pointers lead into args, which ends
  // with this call, so the result has to own its strings.
  return parse_command_line(static_cast<int>(args.size()), argv.data(), config);
}

// code_arg is the argument as typed: "pak" stays in lower case here, since cutting and
// upper-casing are the work of file_code.
struct Case {
  std::vector<std::string> args;
  std::string code_arg;
  bool com2;
  std::string port;
};

}  // namespace

TEST(CommandLine, PositionalArgumentsKeepTheirMeaningBehindTheOptions) {
  // "/2" is the switch only in second place, and any other word there, such as "/3", is accepted
  // without effect. An explicit --port beats the port that "/2" selects, wherever it stands, yet
  // com2 still turns true.
  const std::vector<Case> cases{
      {{}, "", false, "/dev/ttyS0"},
      {{"pak"}, "pak", false, "/dev/ttyS0"},
      {{"pak", "/2"}, "pak", true, "/dev/ttyS1"},
      {{"pak", "/3"}, "pak", false, "/dev/ttyS0"},
      {{"/2"}, "/2", false, "/dev/ttyS0"},  // a bare "/2" is the code
      {{"--port", "/dev/ttyUSB0", "pak", "/2"}, "pak", true, "/dev/ttyUSB0"},
      {{"--port=/dev/ttyUSB1", "def"}, "def", false, "/dev/ttyUSB1"},
      {{"pak", "--port", "/dev/ttyUSB0"}, "pak", false, "/dev/ttyUSB0"},
      {{"pak", "/2", "--port=/dev/ttyUSB0"}, "pak", true, "/dev/ttyUSB0"},
      {{"pak", "--hold-rts-low", "/2"}, "pak", true, "/dev/ttyS1"},
      {{"--", "def", "/2"}, "def", true, "/dev/ttyS1"},
      {{"def", "--", "/2"}, "def", true, "/dev/ttyS1"},
  };
  for (const Case& c : cases) {
    const auto r = parse(c.args);
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.options.action, Options::Action::Run);
    EXPECT_EQ(r.options.code_arg, c.code_arg);
    EXPECT_EQ(r.options.com2, c.com2);
    EXPECT_EQ(r.options.port, c.port);
  }
}

TEST(CommandLine, TraceLineOptionsHelpAndVersionAreRead) {
  auto r = parse({"--trace", "t.txt", "--hold-dtr-low", "--hold-rts-low", "def", "--quiet"});
  EXPECT_EQ(r.error, "");
  EXPECT_TRUE(r.options.quiet);
  // The flag's default, without which a parser that always set quiet would pass the check above.
  EXPECT_FALSE(parse({"def"}).options.quiet);
  EXPECT_EQ(r.options.trace, "t.txt");
  EXPECT_TRUE(r.options.tty.hold_dtr_low);
  EXPECT_TRUE(r.options.tty.hold_rts_low);
  EXPECT_EQ(parse({"--help"}).options.action, Options::Action::Help);
  EXPECT_EQ(parse({"--version"}).options.action, Options::Action::Version);
  EXPECT_EQ(parse({"--list-ports"}).options.action, Options::Action::ListPorts);
  EXPECT_FALSE(parse({"def"}).options.tty.hold_dtr_low);
}

TEST(CommandLine, BadOptionsAreErrorsNotIgnored) {
  // Only the first row spells out its type: the loop deduces its element type from it, and the
  // bare braces after it convert to that. A missing value and an empty one are both refused.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--bogus"},
                                               {"-x", "def"},
                                               {"--port"},
                                               {"--port", ""},
                                               {"def", "--trace"},
                                               {"def", "/2", "--bogus"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    EXPECT_NE(parse(args).error, "");
  }
}

TEST(CommandLine, AnArgumentBeyondTheCodeAndSwitchIsAUsageError) {
  // "/3" sets nothing but still takes the switch's place, so the "/2" after it is one too many.
  // Behind "--" even "--port" is a positional argument.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"pak", "/2", "extra"},
                                               {"pak", "/3", "/2"},
                                               {"--port", "/dev/ttyUSB0", "a", "b", "c"},
                                               {"pak", "/2", "--", "--port"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const auto r = parse(args);
    // The text is matched, not just its presence, so that another error, such as a missing value
    // for --port, cannot pass for this one.
    EXPECT_NE(r.error.find("unexpected argument '"), std::string::npos) << r.error;
  }
}

TEST(FileCode, IsTheFirstThreeCharactersUpperCasedInTheNameTrxcCodeMem) {
  EXPECT_EQ(file_code("def"), "DEF");
  EXPECT_EQ(file_code("2mrx"), "2MR");
  EXPECT_EQ(file_code("p"), "P");
  EXPECT_EQ(file_code(""), "");
  EXPECT_EQ(file_name(file_code("pak")), "TRXCPAK.MEM");
  EXPECT_EQ(file_name(""), "TRXC.MEM");
}

TEST(FileCode, OnlyLettersAndDigitsMayBuildAPath) {
  for (std::string ok : {"", "DEF", "2MR", "P"}) EXPECT_EQ(code_error(ok), std::nullopt) << ok;
  // Each bad character lies within the first three, since file_code cuts the rest before
  // code_error looks. "\xC3\xA9" is one accented letter in UTF-8: two bytes, neither an ASCII
  // letter.
  for (std::string bad : {"/2", "..", "A/B", "A.B", "A B", "A\\B", "A-1", "\xC3\xA9", "A\x1b["}) {
    const auto why = code_error(file_code(bad));
    // ASSERT leaves the test here, because the next line dereferences the optional.
    ASSERT_TRUE(why.has_value()) << bad;
    EXPECT_EQ(why->find('\x1b'), std::string::npos);  // shown safely
  }
  EXPECT_EQ(code_error(file_code("pak/../x")), std::nullopt);  // only "PAK" names the file
}

TEST(Help, ListsEveryExitCodeTheLoaderCanEndWith) {
  namespace ec = rig::exitcode;
  const std::string help = help_text();
  // Written out by hand: a new exit code is checked against the help only once it is added here.
  for (int code : {ec::OK, ec::USAGE, ec::DATA_REJECTED, ec::NO_INPUT, ec::PORT_MISSING,
                   ec::SOFTWARE, ec::PORT_LOST, ec::PORT_BUSY, ec::EXCHANGE_FAILED, ec::PORT_DENIED,
                   ec::PORT_NOT_TTY, ec::INTERRUPTED}) {
    // Pads the number to five columns: a one-digit code gets four spaces before it, a two-digit
    // code three. With the two spaces behind, a 1 cannot match inside an 11.
    const std::string n = std::to_string(code);
    EXPECT_NE(help.find(std::string(5 - n.size(), ' ') + n + "  "), std::string::npos) << code;
  }
  for (const char* opt : {"--port", "--trace", "--hold-dtr-low", "--hold-rts-low", "/2"})
    EXPECT_NE(help.find(opt), std::string::npos) << opt;
}

TEST(CommandLine, SaveNamesItsOwnFileAndForceGoesWithIt) {
  struct SaveCase {
    std::vector<std::string> args;
    std::string error;  // "" for accepted
    bool com2 = false;
    bool force = false;
  };
  // With --save naming the file, the first positional argument is already the switch, so "/2"
  // alone sets com2 instead of being the code. "abcd" is refused, not cut to three characters as
  // file_code would do.
  const std::vector<SaveCase> cases{
      {{"--save", "xyz"}, ""},
      {{"--save=old", "/2"}, "", true},
      {{"--force", "--save", "old"}, "", false, true},
      {{"--save", "xyz", "pak"}, "--save names the file: give no file code beside it"},
      {{"--save", "abcd"}, "--save needs a file code of one to three letters or digits"},
      {{"--save", ""}, "--save needs a file code of one to three letters or digits"},
      {{"--force", "pak"}, "--force goes with --save"},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const auto r = parse(c.args);
    EXPECT_EQ(r.error, c.error);
    // After an error only the message is compared, not the options.
    if (!c.error.empty()) continue;
    ASSERT_TRUE(r.options.save_code);
    EXPECT_EQ(r.options.code_arg, "");
    EXPECT_EQ(r.options.com2, c.com2);
    EXPECT_EQ(r.options.force, c.force);
  }
}

TEST(CommandLine, FileNamesTheFileByItsPathInsteadOfACode) {
  struct FileCase {
    std::vector<std::string> args;
    std::string error;
    bool com2 = false;
  };
  // Unlike a code, a path may hold spaces, dots and slashes, and it is kept exactly as given.
  const std::vector<FileCase> cases{
      {{"--file", "/home/ann/My Channels.mem"}, ""},
      {{"--file=../x.mem", "/2"}, "", true},
      {{"--file", "x.mem", "pak"}, "--file names the file: give no file code beside it"},
      {{"--file", ""}, "--file needs a file name"},
      {{"--file", "x.mem", "--save", "old"}, "--save and --file cannot go together"},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const auto r = parse(c.args);
    EXPECT_EQ(r.error, c.error);
    if (!c.error.empty()) continue;
    // "--file=" is seven characters long, so "--file=../x.mem" leaves "../x.mem".
    EXPECT_EQ(r.options.file, c.args[0] == "--file" ? c.args[1] : c.args[0].substr(7));
    EXPECT_EQ(r.options.code_arg, "");
    EXPECT_EQ(r.options.com2, c.com2);
  }
}

TEST(CommandLine, TheSharedConfigurationFileSetsWhatTheCommandLineLeavesAlone) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // file.
  const auto dir =
      std::filesystem::temp_directory_path() / ("rig_memfill_conf_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string conf = (dir / "rigdesk.conf").string();
  // rigdesk's own keys stand in the same file.
  std::ofstream(conf) << "port = /dev/ttyUSB7\nstation = 2m\nlisten = 4532\nquiet = yes\n";
  // The order of precedence for the port: --port first, then "/2", then the file. In the last row
  // "/2" gives /dev/ttyS1 although the file names /dev/ttyUSB7.
  struct Case {
    std::vector<std::string> args;
    std::string port;
  } cases[] = {
      {{"def"}, "/dev/ttyUSB7"},
      {{"def", "--port", "/dev/ttyUSB0"}, "/dev/ttyUSB0"},
      {{"def", "/2"}, "/dev/ttyS1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const auto r = parse(c.args, conf);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.port, c.port);
    EXPECT_TRUE(r.options.quiet);
    EXPECT_EQ(r.options.station, (rig::Station{false, true, false, false, false}));
  }
  EXPECT_EQ(parse({"def"}).options.station, rig::kBuiltStation);
  // Opening truncates the file, so the earlier keys are gone, and the temporary stream closes at
  // the end of the statement, before parse reads it. The unknown key is on the second line, hence
  // ":2:" in the message.
  std::ofstream(conf) << "port = /dev/ttyUSB7\nsave = abc\n";
  EXPECT_EQ(parse({"def"}, conf).error,
            conf +
                ":2: unknown key 'save' (the keys are: port, station, hold-dtr-low, "
                "hold-rts-low, quiet)");
  // A configuration file with an error in it does not keep --help from being chosen.
  EXPECT_EQ(parse({"--help"}, conf).options.action, Options::Action::Help);
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, TheConfigurationKeysAreTheOptionsTheFileMaySet) {
  Options o;
  std::set<std::string_view> in_table, listed;
  for (const auto& row : option_table(o))
    if (row.in_config) in_table.insert(row.name);
  for (const rig::ConfigKey& k : rig::kConfigKeys)
    if (k.memfill) listed.insert(k.name);
  // Equality checks both directions: an option marked in_config without a memfill key fails, and
  // so does a memfill key without such an option.
  EXPECT_EQ(in_table, listed);
}
