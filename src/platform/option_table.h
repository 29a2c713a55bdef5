// A program's options described once, as a table: each row names the option
// (also its key in the configuration file), the word for its value, its help,
// how a shell completes the value, whether the configuration file may set it,
// and what setting it does. The table drives the scan of the command line,
// --help, the bash completion and the configuration file reader.
//
// The scan is GNU's: long options only ("--port DEVICE", "--port=DEVICE", a
// unique abbreviation such as "--sim"), anywhere among the positional
// arguments, which keep their order; "--" ends the options.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rig::platform {

// How bash completes an option's value.
enum class Completion {
  None,
  File,      // a file name
  Device,    // a serial port of --list-ports (any file when there is none)
  Words,     // one of the row's words
  WordList,  // a comma-separated list of the row's words
};

struct OptionRow {
  std::string_view name{};   // without "--": "port"
  std::string_view value{};  // the word for the value in --help ("DEVICE"); empty: a flag
  std::string help{};        // one paragraph; --help wraps it
  Completion completion = Completion::None;
  std::string_view words{};  // Completion::Words and WordList: the words, blank-separated
  bool in_config = false;    // the configuration file may set it, under the same name
  // Sets the option from its value ("" for a flag). Returns "" or what is
  // wrong, worded to follow the option's name: "needs a device, such as
  // /dev/ttyUSB0".
  std::function<std::string(const std::string& value)> set{};
};

using OptionTable = std::vector<OptionRow>;

// The setters most rows take: a flag, and a value that may not be empty
// (needs: what is wrong when it is, as OptionRow::set words it).
std::function<std::string(const std::string&)> sets(bool& flag);
std::function<std::string(const std::string&)> sets_text(std::string& text, const char* needs);

// The row of a name, exactly; nullptr when there is none.
const OptionRow* find_option(const OptionTable& table, std::string_view name);

struct GivenOption {
  const OptionRow* row;
  std::string value;  // "" for a flag
};

struct ScanRules {
  // A word that starts with a single "-" is a positional argument ("-x"), not
  // an unknown option: for a program whose positional places take any text.
  bool dash_words_are_positional = false;
};

struct ScannedArguments {
  std::vector<GivenOption> given;  // in command-line order
  std::vector<std::string> positional;
  std::string error;  // "" or one line: "unknown option '--colour'"

  // Whether the command line gave the option.
  bool has(std::string_view name) const;
  // The value it was last given, or "".
  std::string value_of(std::string_view name) const;
};

// args without the program's name. Rows point into `table`, which must
// outlive the result. Sets nothing.
ScannedArguments scan_arguments(const OptionTable& table, std::span<const std::string> args,
                                ScanRules rules = {});

// Sets the options given, in order. The first that is refused stops it:
// "--utc-offset takes whole hours ..." (one line), else "".
std::string set_given(const ScannedArguments& scanned);

// The options part of --help: "  --port DEVICE" and the help from column 24,
// wrapped to 79 columns; a name too long for that has its help on the lines
// below.
std::string options_help(const OptionTable& table);

}  // namespace rig::platform
