// The option engine: the scan of a command line over a table, the
// configuration file over the same table, --help's layout, and outside text
// shown safely.
#include "platform/option_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/config_file.h"
#include "platform/help_text.h"
#include "platform/printable.h"

namespace rig::platform {
namespace {

// A small program: two valued options, two flags, one of them not for the
// file, and a value that is checked.
struct Settings {
  std::string port;
  std::string trace;
  bool quiet = false;
  bool help = false;
  // The count row stores nothing but 1 or 2, so 0 here means the option was not set.
  int count = 0;
};

// Each row's set callback captures s by reference, so the Settings must outlive the table and its
// copies. A callback returns an empty string when it took the value, or the reason for refusing
// it; set_given and set_from_config put the option, or the file, line and key, in front of that
// reason.
OptionTable table_for(Settings& s) {
  return {
      {.name = "port",
       .value = "DEVICE",
       .help = "the port",
       .completion = Completion::Device,
       .in_config = true,
       .set =
           [&s](const std::string& v) {
             // Checked before the assignment, so a refused value leaves s.port as it was. An empty
             // value can arrive from --port= as well as from a bare "port =" in the file.
             if (v.empty()) return std::string("needs a device");
             s.port = v;
             return std::string();
           }},
      {.name = "trace",
       .value = "FILE",
       .help = "a trace",
       .set =
           [&s](const std::string& v) {
             // This row leaves in_config out, which is why "trace = t" in a file is refused as an
             // unknown key although --trace works on the command line.
             s.trace = v;
             return std::string();
           }},
      {.name = "count",
       .value = "N",
       .help = "a count",
       .in_config = true,
       .set =
           [&s](const std::string& v) {
             // Comparing the whole text first means std::stoi below sees 1 or 2 and cannot throw;
             // "3", "01" and an empty value are turned away here.
             if (v != "1" && v != "2") return "takes 1 or 2, not '" + v + "'";
             s.count = std::stoi(v);
             return std::string();
           }},
      {.name = "quiet",
       .help = "no bell",
       .in_config = true,
       .set =
           [&s](const std::string&) {
             // The value is ignored and this callback never refuses, so the yes-or-no check on
             // "quiet = maybe" has to happen outside it, in set_from_config.
             s.quiet = true;
             return std::string();
           }},
      {.name = "help",
       .help = "this text",
       .set =
           [&s](const std::string&) {
             s.help = true;
             return std::string();
           }},
  };
}

TEST(OptionScan, TakesLongOptionsAnywhereInEveryFormAndKeepsThePositionalOrder) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> given;  // "name=value" in order
    std::vector<std::string> positional;
  } cases[] = {
      {{"a", "--port", "/dev/x", "b"}, {"port=/dev/x"}, {"a", "b"}},
      {{"--port=/dev/x", "--quiet"}, {"port=/dev/x", "quiet="}, {}},
      {{"--port="}, {"port="}, {}},
      // The next word is the value, whatever it looks like.
      {{"--trace", "--quiet"}, {"trace=--quiet"}, {}},
      {{"--trace", "-1"}, {"trace=-1"}, {}},
      // A unique start of a name stands for it; an exact name always wins.
      {{"--tr", "t", "--q"}, {"trace=t", "quiet="}, {}},
      {{"--", "--quiet", "x"}, {}, {"--quiet", "x"}},
      {{"x", "--", "-y"}, {}, {"x", "-y"}},
      {{"-"}, {}, {"-"}},
      {{"--port", "a", "--port", "b"}, {"port=a", "port=b"}, {}},
  };
  Settings s;
  const OptionTable table = table_for(s);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const auto r = scan_arguments(table, c.args);
    ASSERT_EQ(r.error, "");
    std::vector<std::string> given;
    // The name comes from the row, not from the word typed, so --tr t is recorded as trace=t. A
    // flag carries an empty value and gives "quiet=".
    for (const auto& g : r.given) given.push_back(std::string(g.row->name) + "=" + g.value);
    EXPECT_EQ(given, c.given);
    EXPECT_EQ(r.positional, c.positional);
  }
  // Both uses stay in given, and value_of answers with the last one: a, then b, gives b.
  const auto twice = scan_arguments(table, std::vector<std::string>{"--port", "a", "--port=b"});
  EXPECT_TRUE(twice.has("port"));
  EXPECT_FALSE(twice.has("quiet"));
  EXPECT_EQ(twice.value_of("port"), "b");
}

// By default a word such as -x is an error, while a lone - in the test above is positional. A name
// that holds an escape byte is quoted in its escaped form, so the message itself cannot act on the
// terminal.
TEST(OptionScan, RefusesWhatNoRowTakesInOneLineThatSaysWhy) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--colour"}, "unknown option '--colour'"},
      {{"--quiet=yes"}, "--quiet takes no value"},
      {{"x", "--port"}, "--port needs a value (--port DEVICE)"},
      {{"-x"}, "unknown option '-x' (the options are long ones: --help)"},
      {{"--"
        "\x1b[2J"},
       "unknown option '--\\x1B[2J'"},
  };
  Settings s;
  const OptionTable table = table_for(s);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(scan_arguments(table, c.args).error, c.error);
  }
  // Two names start so: neither is guessed.
  OptionTable two = table;
  // The row has no set callback, which is enough because this table is scanned and its values are
  // never set.
  two.push_back({.name = "power", .help = "x"});
  EXPECT_EQ(scan_arguments(two, std::vector<std::string>{"--p"}).error,
            "option '--p' is ambiguous (--port, --power)");
  // The ambiguity lies in the short form --p, not in the table: --port fits one row, so the same
  // table accepts it.
  EXPECT_EQ(scan_arguments(two, std::vector<std::string>{"--port", "a"}).error, "");
  // A program whose positional places take any text.
  const auto dos = scan_arguments(table, std::vector<std::string>{"-x", "/d"},
                                  {.dash_words_are_positional = true});
  // With dash_words_are_positional the -x that was refused above comes through as a plain word, in
  // its place before /d.
  EXPECT_EQ(dos.error, "");
  EXPECT_EQ(dos.positional, (std::vector<std::string>{"-x", "/d"}));
}

TEST(OptionScan, SettingStopsAtTheFirstRefusedValueAndNamesTheOption) {
  Settings s;
  const OptionTable table = table_for(s);
  const auto r = scan_arguments(
      table, std::vector<std::string>{"--port", "a", "--count", "3", "--port", "b", "--quiet"});
  // The scan accepts --count 3, because it looks at names and at whether a value is there. The
  // value is judged when set_given calls the row's callback.
  ASSERT_EQ(r.error, "");
  // The callbacks run in the order given: port becomes a, then count refuses 3, and the second
  // --port and --quiet are not reached. There is no rollback, so the a stays.
  EXPECT_EQ(set_given(r), "--count takes 1 or 2, not '3'");
  EXPECT_EQ(s.port, "a");  // what came after the refused one is not set
  EXPECT_FALSE(s.quiet);
}

TEST(OptionHelp, LinesUpTheHelpAndWrapsItAt79Columns) {
  Settings s;
  OptionTable table = table_for(s);
  table.push_back({.name = "listen",
                   .value = "[ADDRESS:]PORT",
                   .help = "serve the protocol on PORT for loggers on this machine, or on "
                           "another address when it is given in front of the port"});
  const std::string help = options_help(table);
  // Help texts start after 24 characters: two spaces, the 13 of "--port DEVICE" and nine more
  // spaces.
  EXPECT_TRUE(help.starts_with("  --port DEVICE         the port\n")) << help;
  EXPECT_NE(help.find("\n  --quiet               no bell\n"), std::string::npos) << help;
  // Two spaces and the 23 characters of "--listen [ADDRESS:]PORT" make 25, past the help column at
  // 24, so the help begins on a line of its own.
  EXPECT_NE(help.find("  --listen [ADDRESS:]PORT\n                        serve the protocol"),
            std::string::npos)
      << help;
  // The walk relies on the text ending in a newline: each find then succeeds, and start lands on
  // help.size() after the last line.
  std::size_t start = 0;
  while (start < help.size()) {
    const auto end = help.find('\n', start);
    EXPECT_LE(end - start, kHelpWidth) << help.substr(start, end - start);
    // A wrapped line must not keep the space it was broken at.
    EXPECT_NE(help[end - 1], ' ');
    start = end + 1;
  }
  // An empty text leaves the five characters of the head alone; they are not padded out to the
  // indent of 7.
  EXPECT_EQ(hanging_paragraph("   64", "", 7), "   64\n");
  // At width 11, "  x aaa bbb" is exactly 11 characters and still fits. Adding ccc would make 15,
  // so it moves to the next line, behind the indent of 4.
  EXPECT_EQ(hanging_paragraph("  x", "aaa bbb ccc", 4, 11), "  x aaa bbb\n    ccc\n");
}

TEST(ConfigFile, ReadsKeyValueLinesAndPassesOverBlanksAndComments) {
  const auto c = parse_config(
      "# settings\n"
      "\n"
      "port = /dev/serial/by-id/usb-FTDI#1  # the cable\r\n"
      "  quiet=yes\n"
      "count =\t2 \n"
      "trace = a=b\n"
      "   # indented comment\n"
      "last = no newline",
      "f.conf");
  ASSERT_EQ(c.error, "");
  ASSERT_EQ(c.entries.size(), 5u);
  EXPECT_EQ(c.entries[0].key, "port");
  EXPECT_EQ(c.entries[0].value, "/dev/serial/by-id/usb-FTDI#1");  // a # inside a word stays
  EXPECT_EQ(c.entries[0].line, 3);
  EXPECT_EQ(c.entries[1].key, "quiet");
  EXPECT_EQ(c.entries[1].value, "yes");
  // The tab before the 2 and the space after it are both trimmed.
  EXPECT_EQ(c.entries[2].value, "2");
  // The first = divides key from value; a later one belongs to the value.
  EXPECT_EQ(c.entries[3].value, "a=b");
  EXPECT_EQ(c.entries[4].line, 8);
  // Saved by an editor that marks UTF-8 and ends lines in CR LF.
  const auto marked = parse_config("\xEF\xBB\xBFport = /dev/ttyS0\r\n", "f.conf");
  ASSERT_EQ(marked.entries.size(), 1u);
  // If the three mark bytes stayed in front, the key would not equal "port" and the table would
  // not know it.
  EXPECT_EQ(marked.entries[0].key, "port");
  EXPECT_EQ(marked.entries[0].value, "/dev/ttyS0");
  EXPECT_EQ(parse_config("port /dev/ttyS0\n", "f.conf").error,
            "f.conf:1: 'port /dev/ttyS0' is not a line of the form: key = value");
  // An empty key is refused like a line with no = at all. The line is quoted without its leading
  // space, and the blank line before it counts, hence 2.
  EXPECT_EQ(parse_config("\n = x\n", "f.conf").error,
            "f.conf:2: '= x' is not a line of the form: key = value");
}

// The list in an unknown key's message holds the rows marked in_config, in table order. So help
// and trace are missing from it and are refused as keys, though both are options on the command
// line.
TEST(ConfigFile, SetsTheTableAndNamesTheFileTheLineAndTheKeyOfAnythingWrong) {
  struct Case {
    const char* text;
    std::string error;
  } cases[] = {
      {"port = /dev/ttyUSB0\nquiet = yes\ncount = 2\n", ""},
      {"quiet = no\n", ""},
      {"listen = 4532\n", ""},  // another program's key
      {"port = a\n\ncolour = blue\n",
       "my.conf:3: unknown key 'colour' (the keys are: port, count, quiet)"},
      {"help = yes\n", "my.conf:1: unknown key 'help' (the keys are: port, count, quiet)"},
      {"trace = t\n", "my.conf:1: unknown key 'trace' (the keys are: port, count, quiet)"},
      {"count = 3\n", "my.conf:1: count takes 1 or 2, not '3'"},
      {"port =\n", "my.conf:1: port needs a device"},
      {"quiet = maybe\n", "my.conf:1: quiet takes yes or no, not 'maybe'"},
      {"quiet =\n", "my.conf:1: quiet takes yes or no, not ''"},
  };
  // The table has no row for listen; naming it here lets "listen = 4532" pass where colour is
  // refused.
  const std::string_view elsewhere[] = {"listen"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Settings s;
    const OptionTable table = table_for(s);
    const auto config = parse_config(c.text, "my.conf");
    // All these texts are well formed, including "port =" with its empty value, so an error must
    // come from the table and not from the parser.
    ASSERT_EQ(config.error, "");
    EXPECT_EQ(set_from_config(table, config, "my.conf", elsewhere), c.error);
  }
  Settings s;
  const OptionTable table = table_for(s);
  // A flag takes on as well as yes, the spaces round = may be left out, and the last line needs no
  // newline.
  ASSERT_EQ(set_from_config(table, parse_config("port=p\nquiet=on\ncount=1", "f"), "f", {}), "");
  EXPECT_EQ(s.port, "p");
  EXPECT_TRUE(s.quiet);
  EXPECT_EQ(s.count, 1);
}

class ConfigFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps the folders of two runs at the same time apart.
    dir =
        std::filesystem::temp_directory_path() / ("rig_config_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string path(const char* name) const { return (dir / name).string(); }
  std::filesystem::path dir;
};

TEST_F(ConfigFileOnDisk, AMissingDefaultIsNoErrorAndAnythingButARegularFileIsRefusedAtOnce) {
  const auto missing = read_config_file(path("none.conf"), false);
  // The flag found sets a missing file apart from an empty one such as /dev/null below, since the
  // error is empty for both.
  EXPECT_FALSE(missing.found);
  EXPECT_EQ(missing.error, "");
  // The second argument says whether the file must exist: the same missing path is an error once
  // it is true.
  EXPECT_NE(read_config_file(path("none.conf"), true).error.find("No such file"),
            std::string::npos);

  // The temporary stream is destroyed at the end of this statement, which writes the text out
  // before the file is read.
  std::ofstream(path("good.conf")) << "port = /dev/ttyUSB0\n";
  const auto good = read_config_file(path("good.conf"), false);
  EXPECT_TRUE(good.found);
  ASSERT_EQ(good.entries.size(), 1u);
  EXPECT_EQ(good.entries[0].value, "/dev/ttyUSB0");

  // A FIFO nobody writes would wait for ever; a device would never end.
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  for (const std::string& p : {path("fifo"), dir.string(), std::string("/dev/zero")}) {
    SCOPED_TRACE(p);
    const auto r = read_config_file(p, false);
    EXPECT_NE(r.error.find("not a regular file"), std::string::npos) << r.error;
  }
  // /dev/null is the usual way to say "no settings": an empty file.
  const auto none = read_config_file("/dev/null", true);
  EXPECT_EQ(none.error, "");
  EXPECT_TRUE(none.found);
  EXPECT_TRUE(none.entries.empty());
  // 70 KiB is over the limit of 64, and as a single comment line it would otherwise parse to no
  // entries, so the size alone causes the refusal.
  std::ofstream(path("big.conf")) << std::string(70 * 1024, '#');
  EXPECT_NE(read_config_file(path("big.conf"), false).error.find("larger than 64 KiB"),
            std::string::npos);
}

TEST(ConfigFile, LivesUnderXdgConfigHomeOrTheHomesConfigFolder) {
  EXPECT_EQ(config_path("/x/cfg", "/home/ann", "rigdesk/rigdesk.conf"),
            "/x/cfg/rigdesk/rigdesk.conf");
  // The XDG rules ask for an absolute path, so a relative one is ignored and the home is used.
  EXPECT_EQ(config_path("relative", "/home/ann", "rigdesk/rigdesk.conf"),
            "/home/ann/.config/rigdesk/rigdesk.conf");
  // An empty variable counts as unset.
  EXPECT_EQ(config_path("", "/home/ann", "r.conf"), "/home/ann/.config/r.conf");
  EXPECT_EQ(config_path(nullptr, nullptr, "r.conf"), std::nullopt);
  // An empty home must not turn into /.config at the root of the file system.
  EXPECT_EQ(config_path(nullptr, "", "r.conf"), std::nullopt);
}

// A backslash is doubled, or a name that really holds the four characters \x1B would look like an
// escaped control byte. The text with a NUL needs its length of 10 spelled out, since a plain
// literal would end at the NUL.
TEST(Printable, EscapesWhatATerminalMightActOnAndKeepsPrintableText) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"/home/jos\xC3\xA9/my file.mem", "/home/jos\xC3\xA9/my file.mem"},
      {"a\x1b[31mred", "a\\x1B[31mred"},
      {"tab\there\nnl\x7f", "tab\\x09here\\x0Anl\\x7F"},
      {"c1 \xC2\x9B", "c1 \\xC2\\x9B"},  // CSI as UTF-8
      {"raw \x9b", "raw \\x9B"},         // CSI as one byte
      {"broken \xC3", "broken \\xC3"},   // a sequence cut short
      {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
      {"back\\slash", "back\\\\slash"},
      {"/tmp/\x1b[2J\x1b]0;x\a", "/tmp/\\x1B[2J\\x1B]0;x\\x07"},
      {"a\rb", "a\\x0Db"},
      {"/home/j\xc3\xbcrgen/\xe2\x82\xac", "/home/j\xc3\xbcrgen/\xe2\x82\xac"},  // ü, €
      {std::string("nul \0 byte", 10), "nul \\x00 byte"},
  };
  for (const Case& c : cases) EXPECT_EQ(printable(c.in), c.out) << c.in;
  // The limit counts the text that is kept; the three dots come on top, so the result has six
  // characters.
  EXPECT_EQ(printable("abcdef", 3), "abc...");
}

TEST(Printable, ShortensInTheMiddleSoThatBothEndsStay) {
  const std::string by_id = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0";
  EXPECT_EQ(shorten_middle(by_id, 100), by_id);
  const std::string cut = shorten_middle(by_id, 40);
  EXPECT_EQ(cut.size(), 40u);
  // The dots take 3 of the 40. Of the other 37, the front gets 18, up to "by-id/", and the back
  // gets 19.
  EXPECT_EQ(cut, "/dev/serial/by-id/...A10K1234-if00-port0");
}

}  // namespace
}  // namespace rig::platform
