// memfill's command line: the options of the Linux port, described once in
// its option table (which also sets them from the configuration file; the
// command line overrides it), then the two positional arguments of the loader
// (the file code, and "/2" for COM2), and the file name built from the code.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/trxcglo.h"
#include "platform/option_table.h"
#include "platform/tty_line.h"

namespace rig::loader {

struct Options {
  enum class Action { Run, Help, Version, ListPorts };
  Action action = Action::Run;
  std::string code_arg;  // the first positional argument, "" when there is none
  bool com2 = false;     // the second positional argument is "/2"
  std::string port;      // --port, or the device of COM1 / COM2
  std::string trace;     // --trace FILE, "" for none
  // --save CODE: write the radio's memories to TRXC<CODE>.MEM, load nothing.
  std::optional<std::string> save_code;
  bool force = false;  // --force: --save replaces a file already there
  bool quiet = false;  // --quiet: no bell
  platform::TtyOptions tty;
  Station station;          // --station; the build's station unless given
  std::string config;       // the configuration file read, "" for none
  std::string file;         // --file PATH: the memory data file by its path, not a code
  bool help = false;        // --help
  bool version = false;     // --version
  bool list_ports = false;  // --list-ports
};

// The option table over o: setting a row sets its field of o.
platform::OptionTable option_table(Options& o);

struct ParsedCommandLine {
  Options options;
  std::string error;  // not empty: a bad command line or configuration file, say why
};

// Options may stand anywhere ("memfill pak --port /dev/ttyUSB0"); "--" ends
// them. The arguments that are not options are the loader's two positional
// ones, the code and "/2", in their order; a third is an error.
// default_config: the configuration file read when --config names none (a
// missing one is no error); none reads no file. --help, --version and
// --list-ports read no file.
ParsedCommandLine parse_command_line(int argc, char** argv,
                                     const std::optional<std::string>& default_config = {});

// The code of the file: the first three characters of the argument, letters
// a-z in upper case ("2mrx" gives "2MR").
std::string file_code(std::string_view arg);

// Why a code cannot name a file (it goes into a path, so only letters and
// digits will do), or nothing when it can. The empty code (no argument) names
// TRXC.MEM.
std::optional<std::string> code_error(std::string_view code);

// "TRXC" + code + ".MEM".
std::string file_name(std::string_view code);

std::string help_text();
std::string version_text();

}  // namespace rig::loader
