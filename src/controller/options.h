// The command line of rigdesk: the two positional switches of the DOS program
// ("/2" in the first place selects COM2, "/d" or "/D" in the second selects
// daylight time; anything else in those places is ignored) and the long
// options of this port (--port, --simulate, --trace, ...).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rig::controller {

struct Options {
  bool com2 = false;      // first positional argument "/2"
  bool daylight = false;  // second positional argument "/d" or "/D"

  std::string port;       // --port DEVICE; empty: the device of COM1 or COM2
  bool simulate = false;  // --simulate: the built-in radio on a pseudo-terminal
  bool quiet = false;     // --quiet: no bell
  bool no_color = false;  // --no-color
  std::string trace;      // --trace FILE
  bool hold_dtr_low = false;
  bool hold_rts_low = false;
  std::optional<std::string> tz_label;  // --tz-label, as the clock shows it (" EST ")
  std::optional<int> utc_offset;        // --utc-offset: hours from local time to UTC
};

struct ParsedCommandLine {
  enum class Action { Run, Help, Version, ListPorts, Error };
  Action action = Action::Run;
  Options options;
  std::string error;  // Action::Error: one line saying what is wrong
};

// args without the program name.
ParsedCommandLine parse_command_line(const std::vector<std::string>& args);

std::string usage_text();

// The serial device to open: --port, else /dev/ttyS0 for COM1 and
// /dev/ttyS1 for COM2.
std::string port_device(const Options& o);

// The label as the clock shows it: one blank each side (" EST ").
std::string clock_label(const std::string& label);

}  // namespace rig::controller
