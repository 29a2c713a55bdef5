// rigdesk's option table, and the command line read over the configuration
// file.
#include "controller/options.h"

#include <cctype>
#include <charconv>

#include "codec/station_list.h"
#include "common/built_station.h"
#include "common/config_keys.h"
#include "common/shared_options.h"
#include "platform/config_file.h"
#include "platform/exit_codes.h"
#include "platform/printable.h"

namespace rig::controller {

namespace {

constexpr std::size_t kMaxLabel = 4;  // " CEST " still ends inside the clock area
// Holds on both sides of zero. The utc-offset row's refusal spells the 23 out, so the two change
// together.
constexpr int kMaxOffset = 23;

// The length is counted in bytes. Going through unsigned char keeps bytes above 127 within the
// range std::isalnum accepts.
bool valid_label(const std::string& s) {
  if (s.empty() || s.size() > kMaxLabel) return false;
  for (unsigned char c : s)
    if (!std::isalnum(c) && c != '+' && c != '-') return false;
  return true;
}

// std::from_chars takes a minus sign but no plus, so a leading plus is stepped over by hand: "+5"
// gives 5 and "-5" gives -5. Ranges are left to the callers.
std::optional<int> whole_number(const std::string& s) {
  int v = 0;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  if (first != last && *first == '+') ++first;
  auto [p, ec] = std::from_chars(first, last, v);
  // The whole text has to be used up: "5h" stops at the h and gives none, as do an empty string, a
  // lone "+" and a number too large for int.
  if (ec != std::errc{} || p != last || first == last) return std::nullopt;
  return v;
}

std::string quoted(const std::string& v) {
  return "'" + platform::printable(v, 80) + "'";
}

// Put together at run time because the default it names depends on the station of the build.
std::string station_help() {
  return "the radio's fitted options, a comma-separated list of 6m and 2m (the 6 m and 2 m "
         "modules), 70a and 70b (the first and second 70 cm options) and tone (the CTCSS "
         "tone encoder), or none; the frequencies sent are tested against it (default: " +
         station_list(kBuiltStation) + ")";
}

}  // namespace

// The setters hold a reference to o, so o has to stay in place for as long as the table is used. A
// setter returns an empty string when it took the value, otherwise the reason it refused. Rows
// with in_config match the keys kConfigKeys marks for rigdesk; a new one belongs in both places.
platform::OptionTable option_table(Options& o) {
  using platform::Completion;
  using platform::sets;
  using platform::sets_text;
  return {
      {.name = "port",
       .value = "DEVICE",
       .help = "the serial device to use (for example /dev/ttyUSB0, or its name under "
               "/dev/serial/by-id/)",
       .completion = Completion::Device,
       .in_config = true,
       .set = sets_text(o.port, "needs a device, such as /dev/ttyUSB0")},
      {.name = "simulate",
       .help = "drive the built-in radio simulator instead of a radio",
       .set = sets(o.simulate)},
      {.name = "check",
       .help = "check the radio on the port: turn CAT on, clear split and clarifier, turn CAT "
               "off, and say what answered and what to do if something did not",
       .set = sets(o.check)},
      {.name = "station",
       .value = "LIST",
       .help = station_help(),
       .completion = Completion::WordList,
       .words = "6m 2m 70a 70b tone none",
       .in_config = true,
       .set = [&o](const std::string& v) { return set_station(o.station, v); }},
      config_option(o.config),
      {.name = "memory-file",
       .value = "PATH",
       .help = "a memory data file of your own, which F1 offers as choice 9 beside the samples",
       .completion = Completion::File,
       .in_config = true,
       .set = sets_text(o.memory_file, "needs a file name")},
      {.name = "vfo-file",
       .value = "PATH",
       .help = "a VFO data file of your own, which F2 offers as choice 0 beside the samples",
       .completion = Completion::File,
       .in_config = true,
       .set = sets_text(o.vfo_file, "needs a file name")},
      trace_option(o.trace),
      hold_dtr_low_option(o.hold_dtr_low),
      hold_rts_low_option(o.hold_rts_low),
      {.name = "tz-label",
       .value = "NAME",
       .help = "the clock's zone label (default: the system zone's own, such as CET; EST with "
               "--utc-offset, EDT with /d)",
       .in_config = true,
       .set =
           [&o](const std::string& v) {
             if (!valid_label(v))
               return "takes 1 to 4 letters, digits, '+' or '-', such as EST, not " + quoted(v);
             // Kept bare, as "EST"; clock_label adds the blanks.
             o.tz_label = v;
             return std::string();
           }},
      {.name = "utc-offset",
       .value = "HOURS",
       .help = "hours to add to local time for UTC (default: the system zone's, daylight time "
               "included; 4 with /d, which takes no hour off this value)",
       .in_config = true,
       .set =
           [&o](const std::string& v) {
             const auto n = whole_number(v);
             // The test for a missing number comes first, since *n may be read only when there is
             // one.
             if (!n || *n < -kMaxOffset || *n > kMaxOffset)
               return "takes whole hours from -23 to 23, such as 5, not " + quoted(v);
             // Being optional, the field tells a given 0 (UTC itself) from no option at all, which
             // leaves the system zone's offset in force.
             o.utc_offset = *n;
             return std::string();
           }},
      {.name = "listen",
       .value = "[ADDRESS:]PORT",
       .help = "serve Hamlib's rig-control protocol (rigctld's) on PORT for loggers; ADDRESS "
               "127.0.0.1 unless given (no password: give another address only on a network "
               "you trust)",
       .in_config = true,
       .set =
           [&o](const std::string& v) {
             // Stored before it is tested, so a refused value leaves o.listen empty, even if the
             // configuration file had set it.
             o.listen = parse_listen(v);
             if (!o.listen)
               return "takes [ADDRESS:]PORT, such as 4532 or 0.0.0.0:4532, not " + quoted(v);
             return std::string();
           }},
      {.name = "ptt",
       .value = "LINE",
       .help = "let the network clients key the transmitter (set_ptt) with LINE: rts or dtr of "
               "the CAT port, or DEVICE:rts or DEVICE:dtr of another serial port",
       .in_config = true,
       .set =
           [&o](const std::string& v) {
             // Handled as in the listen row. An empty device in the result means the CAT port,
             // which parse_command_line looks at once all settings are in.
             o.ptt = parse_ptt(v);
             if (!o.ptt)
               return "takes rts, dtr, DEVICE:rts or DEVICE:dtr, such as /dev/ttyUSB1:rts, "
                      "not " +
                      quoted(v);
             return std::string();
           }},
      {.name = "tx-limit",
       .value = "SECONDS",
       .help = "unkey a client's transmission after SECONDS, 1 to 3600 (default 180)",
       .in_config = true,
       .set =
           [&o](const std::string& v) {
             const auto n = whole_number(v);
             // Zero is refused, so no value turns the limit off.
             if (!n || *n < 1 || *n > kTxLimitMax)
               return "takes whole seconds from 1 to 3600, such as 180, not " + quoted(v);
             o.tx_limit = *n;
             return std::string();
           }},
      {.name = "quiet", .help = "no bell", .in_config = true, .set = sets(o.quiet)},
      {.name = "no-color", .help = "monochrome screen", .in_config = true, .set = sets(o.no_color)},
      list_ports_option(o.list_ports),
      {.name = "help", .help = "show this text", .set = sets(o.help)},
      {.name = "version", .help = "show the version", .set = sets(o.version)},
  };
}

std::optional<ListenAddress> parse_listen(const std::string& text) {
  ListenAddress a;
  std::string port = text;
  if (!text.empty() && text.front() == '[') {
    const auto close = text.find("]:");
    if (close == std::string::npos) return std::nullopt;
    // For "[::1]:4532" close is 4: the host is the three characters from 1, "::1", and the port
    // starts at 6, behind the "]:".
    a.host = text.substr(1, close - 1);
    port = text.substr(close + 2);
  } else if (const auto colon = text.find(':'); colon != std::string::npos) {
    // A second colon is an IPv6 address, which needs its brackets.
    if (text.find(':', colon + 1) != std::string::npos) return std::nullopt;
    a.host = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  const auto n = whole_number(port);
  // The order matters: port.front() needs a port that is not empty, which a number in n has
  // already shown. The plus is tested here because whole_number lets "+4532" through.
  if (a.host.empty() || !n || *n < 1 || *n > 65535 || port.front() == '+') return std::nullopt;
  a.port = static_cast<std::uint16_t>(*n);
  return a;
}

std::optional<PttLine> parse_ptt(const std::string& text) {
  PttLine p;
  std::string line = text;
  // Split at the last colon, since a device name may hold colons itself: "/dev/a:b:rts" gives the
  // device "/dev/a:b" and the line "rts". A text without a colon leaves the device empty, for the
  // CAT port, so ":rts" is refused rather than taken to mean the same.
  if (const auto colon = text.rfind(':'); colon != std::string::npos) {
    p.device = text.substr(0, colon);
    line = text.substr(colon + 1);
    if (p.device.empty()) return std::nullopt;
  }
  // Only the line's name is lowered; the device keeps its case, which counts in Linux paths.
  for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (line == "rts")
    p.line = platform::ModemLine::Rts;
  else if (line == "dtr")
    p.line = platform::ModemLine::Dtr;
  else
    return std::nullopt;
  return p;
}

std::string clock_label(const std::string& label) {
  return " " + label + " ";
}

// A port that is set wins over com2, which is why parse_command_line clears the file's port when
// /2 is given.
std::string port_device(const Options& o) {
  if (!o.port.empty()) return o.port;
  return o.com2 ? COM2.device : COM1.device;
}

// Works in stages: scan the arguments, settle the runs that need no settings, apply the
// configuration file, apply the command line over it, then the rules that tie options together.
// The table's setters write through o straight into r.options.
ParsedCommandLine parse_command_line(const std::vector<std::string>& args,
                                     const std::optional<std::string>& default_config) {
  using A = ParsedCommandLine::Action;
  ParsedCommandLine r;
  Options& o = r.options;
  // Set before any setter runs, so that the file or --station can replace it; a default Station
  // would be the usual one, not the build's.
  o.station = kBuiltStation;
  auto error = [&r](std::string what) {
    r.action = A::Error;
    r.error = std::move(what);
    return r;
  };
  const platform::OptionTable table = option_table(o);
  // The DOS places take any text, "-x" too.
  const auto scanned = platform::scan_arguments(table, args, {.dash_words_are_positional = true});
  // A scanning error wins even over --help on the same line.
  if (!scanned.error.empty()) return error(scanned.error);

  // What the run is, before any file is read: a broken configuration file
  // must not keep --help from showing.
  for (const auto& [name, action] :
       {std::pair{"help", A::Help}, {"version", A::Version}, {"list-ports", A::ListPorts}}) {
    // The list's order decides, not the order typed: "--version --help" shows the help.
    if (scanned.has(name)) {
      r.action = action;
      return r;
    }
  }

  // The file goes first so that set_given can overwrite its values. The keys to pass over are
  // those only memfill reads; kConfigKeys has none at present.
  if (auto why = platform::set_from_run_config(table, scanned, default_config,
                                               config_keys_elsewhere(true), o.config);
      !why.empty())
    return error(why);
  if (auto why = platform::set_given(scanned); !why.empty()) return error(why);
  // Left until now because the check, unlike the three runs above, needs the port and the other
  // settings.
  if (o.check) r.action = A::Check;

  // Compared exactly, each in its own place; anything else is ignored.
  const auto& positional = scanned.positional;
  // "/2 /d" sets both and "1 /d" only daylight, while "/d" alone stands in the first place and
  // sets neither.
  if (!positional.empty() && positional[0] == "/2") o.com2 = true;
  if (positional.size() >= 2 && (positional[1] == "/d" || positional[1] == "/D")) o.daylight = true;
  // The command line over the file: /2 over the file's port, --simulate
  // over any port but one given beside it.
  if (o.com2 && !scanned.has("port")) o.port.clear();
  if (o.simulate) {
    // Asks scanned, not o.port, because by now o.port may come from the file, and that one gives
    // way to --simulate without an error.
    if (scanned.has("port")) return error("--simulate and --port cannot go together");
    o.port.clear();
  }
  // Applies to the CAT port's own lines only; with a second device named, both hold settings stay
  // as given.
  if (o.ptt && o.ptt->device.empty()) {
    // The keying line stays low whenever no client keys it.
    if (o.ptt->line == platform::ModemLine::Rts) o.hold_rts_low = true;
    // Holding is only ever switched on here, so a hold asked for on the other line stays: --ptt
    // rts with --hold-dtr-low keeps both low.
    if (o.ptt->line == platform::ModemLine::Dtr) o.hold_dtr_low = true;
  }
  return r;
}

// The table is built over a throwaway Options just for its texts; no setter is run. The option
// rows and exit codes come from their tables, but the positional switches and the keys are written
// out here and have to follow the code by hand.
std::string usage_text() {
  Options o;
  return "usage: rigdesk [options] [/2 [/d]]\n"
         "Controls a Yaesu FT-767GX over its CAT serial port (4800 baud, 8N2) from a\n"
         "full-screen menu, with a local and UTC clock in the top right corner.\n"
         "\n"
         "  /2                    first argument: use COM2 (/dev/ttyS1) instead of COM1\n"
         "                        (/dev/ttyS0)\n"
         "  /d or /D              second argument: the DOS program's daylight time (the\n"
         "                        clock 4 hours to UTC, label EDT); on COM1 put any other\n"
         "                        first argument in front of it, as in: rigdesk 1 /d\n" +
         platform::options_help(option_table(o)) +
         "\n"
         "The configuration file ($XDG_CONFIG_HOME/rigdesk/rigdesk.conf, by default\n"
         "~/.config/rigdesk/rigdesk.conf) holds one \"key = value\" a line, the keys being\n"
         "the long options' names, such as: port = /dev/ttyUSB0. The command line\n"
         "overrides it.\n"
         "\n"
         "Keys in the main menu: 0 to 9, + and - as the menu shows; F1 to F10 as the\n"
         "bottom line shows. The plain keys ; < = > ? @ A B C D do what F1 ... F10 do\n"
         "(; is F1, D is F10), for terminals that keep F1 or F10 for themselves.\n"
         "F10 or D leaves, also from the command error screen.\n"
         "\n"
         "Exit codes:\n" +
         exitcode::help_lines(exitcode::kRigdesk);
}

}  // namespace rig::controller
