// The command line of rigdesk: the two positional switches of the DOS program
// ("/2" in the first place selects COM2, "/d" or "/D" in the second selects
// daylight time; anything else in those places is ignored) and the long
// options of this port, described once in its option table, which also sets
// them from the configuration file (the command line overrides it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/trxcglo.h"
#include "platform/modem_lines.h"
#include "platform/option_table.h"

namespace rig::controller {

// Where --listen serves the rig-control protocol.
struct ListenAddress {
  std::string host = "127.0.0.1";  // a numeric address or a name; IPv6 without brackets
  std::uint16_t port = 4532;
  friend bool operator==(const ListenAddress&, const ListenAddress&) = default;
};

// "[ADDRESS:]PORT": "4532", "0.0.0.0:4532", "localhost:4532", "[::1]:4532";
// none for anything else (port 1 to 65535; an IPv6 address in brackets).
std::optional<ListenAddress> parse_listen(const std::string& text);

// The line --ptt keys the transmitter with: RTS or DTR of the CAT port, or
// of a second serial port.
struct PttLine {
  std::string device;  // empty: the CAT port
  platform::ModemLine line = platform::ModemLine::Rts;
  friend bool operator==(const PttLine&, const PttLine&) = default;
};

// "rts", "dtr", "DEVICE:rts", "DEVICE:dtr" (the line's name in any case);
// none for anything else.
std::optional<PttLine> parse_ptt(const std::string& text);

// The transmit time limit's default and bounds, in seconds.
constexpr int kTxLimitDefault = 180;
constexpr int kTxLimitMax = 3600;

struct Options {
  // --help, --version, --list-ports, --check: what the run does instead of
  // the menu (in this order, the first given wins).
  bool help = false;
  bool version = false;
  bool list_ports = false;
  bool check = false;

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
  std::optional<ListenAddress> listen;  // --listen: serve the rig-control protocol
  std::optional<PttLine> ptt;           // --ptt: the line network clients key with
  int tx_limit = kTxLimitDefault;       // --tx-limit: seconds a client may keep it keyed
  Station station;                      // --station; the build's station unless given
  std::string config;                   // the configuration file read, "" for none
  std::string memory_file;              // --memory-file: the user's own memory data file
  std::string vfo_file;                 // --vfo-file: the user's own VFO data file
};

// The option table over o: setting a row sets its field of o.
platform::OptionTable option_table(Options& o);

struct ParsedCommandLine {
  enum class Action { Run, Help, Version, ListPorts, Check, Error };
  Action action = Action::Run;
  Options options;
  std::string error;  // Action::Error: one line saying what is wrong
};

// args without the program name. default_config: the configuration file read
// when --config names none (a missing one is no error); none reads no file.
// --help, --version and --list-ports read no file.
ParsedCommandLine parse_command_line(const std::vector<std::string>& args,
                                     const std::optional<std::string>& default_config = {});

std::string usage_text();

// The serial device to open: --port, else /dev/ttyS0 for COM1 and
// /dev/ttyS1 for COM2.
std::string port_device(const Options& o);

// The label as the clock shows it: one blank each side (" EST ").
std::string clock_label(const std::string& label);

}  // namespace rig::controller
