// memfill's option table, and its command line read over the configuration
// file.
#include "loader/options.h"

#include <vector>

#include "codec/station_list.h"
#include "common/built_station.h"
#include "common/config_keys.h"
#include "common/shared_options.h"
#include "platform/config_file.h"
#include "platform/exit_codes.h"
#include "platform/printable.h"

namespace rig::loader {
namespace {

// Turns memfill's arguments into an Options value, with one option table behind the scan, the
// configuration file, the setters and the help text. parse_command_line scans first and settles
// the runs that only print something, then applies the configuration file and after it the command
// line, so that the later value wins. Next it sorts out the positional arguments and picks the
// port. Failures come back as text in the result. The code's characters are not judged there:
// file_code cuts an argument down, code_error accepts or refuses the code, and file_name builds
// the name.
bool letter_or_digit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

// The setters write through references into o, so o must outlive the table and must not move while
// the table is in use. A row without in_config, such as file, save or force, is never applied from
// the configuration file.
platform::OptionTable option_table(Options& o) {
  using platform::Completion;
  using platform::sets;
  using platform::sets_text;
  return {
      {.name = "port",
       .value = "DEVICE",
       .help = "the serial device of the radio (overrides /2)",
       .completion = Completion::Device,
       .in_config = true,
       .set = sets_text(o.port, "needs a device name")},
      {.name = "file",
       .value = "PATH",
       .help = "load the memory data file PATH instead of TRXC<code>.MEM",
       .completion = Completion::File,
       .set = sets_text(o.file, "needs a file name")},
      {.name = "station",
       .value = "LIST",
       .help = "the radio's fitted options, a comma-separated list of 6m, 2m, 70a, 70b and "
               "tone, or none; each channel's frequency is tested against it (default: " +
               station_list(kBuiltStation) + ")",
       .completion = Completion::WordList,
       .words = "6m 2m 70a 70b tone none",
       .in_config = true,
       .set = [&o](const std::string& v) { return set_station(o.station, v); }},
      config_option(o.config),
      trace_option(o.trace),
      hold_dtr_low_option(o.tty.hold_dtr_low),
      hold_rts_low_option(o.tty.hold_rts_low),
      list_ports_option(o.list_ports),
      {.name = "save",
       .value = "CODE",
       .help = "write the radio's ten memories to TRXC<CODE>.MEM in the current directory and "
               "load nothing",
       .set =
           [&o](const std::string& v) {
             // Only the length is tested here: "pak" passes, while "" and "pak2" are refused.
             // Which characters a code may hold is decided by code_error.
             if (v.empty() || v.size() > 3)
               return std::string("needs a file code of one to three letters or digits");
             o.save_code = v;
             return std::string();
           }},
      {.name = "force",
       .help = "let --save replace a file that is already there",
       .set = sets(o.force)},
      {.name = "quiet",
       .help = "no bell (on a terminal an alarm rings it once)",
       .in_config = true,
       .set = sets(o.quiet)},
      {.name = "help", .help = "show this text", .set = sets(o.help)},
      {.name = "version", .help = "show the version", .set = sets(o.version)},
  };
}

ParsedCommandLine parse_command_line(int argc, char** argv,
                                     const std::optional<std::string>& default_config) {
  // The setters fill r.options directly, so an early return can carry half-set options. A caller
  // has to look at error before it uses them.
  ParsedCommandLine r;
  Options& o = r.options;
  // Set before the file and the command line are applied, so either can replace it.
  o.station = kBuiltStation;
  const platform::OptionTable table = option_table(o);
  // Skips the program name. With argc 0 both ends are argv, which gives an empty list instead of a
  // range that starts past its end.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const auto scanned = platform::scan_arguments(table, args);
  // A scan error comes before the check for --help, so it is reported even when --help was given
  // too.
  if (!scanned.error.empty()) {
    r.error = scanned.error;
    return r;
  }
  // What the run is, before any file is read: a broken configuration file
  // must not keep --help from showing.
  using A = Options::Action;
  // The order of this list decides, not the order typed: "--version --help" gives Help. The return
  // comes before set_given, so callers must go by action and not by the bool fields.
  for (const auto& [name, action] :
       {std::pair{"help", A::Help}, {"version", A::Version}, {"list-ports", A::ListPorts}}) {
    if (scanned.has(name)) {
      o.action = action;
      return r;
    }
  }

  // The file goes first and set_given second: for an option given in both places, the command
  // line's setter runs last and overwrites the file's value.
  r.error = platform::set_from_run_config(table, scanned, default_config,
                                          config_keys_elsewhere(false), o.config);
  if (!r.error.empty()) return r;
  r.error = platform::set_given(scanned);
  if (!r.error.empty()) return r;

  // These views point into scanned.positional, so scanned has to stay alive while pos is used;
  // code_arg takes a copy.
  std::vector<std::string_view> pos(scanned.positional.begin(), scanned.positional.end());
  if (pos.size() > 2) {
    r.error = "unexpected argument '" + platform::printable(pos[2], 80) +
              "': memfill takes a file code and /2";
    return r;
  }
  // Used for the wording of the message as well as for the test. The case of both options being
  // given is refused just below.
  const char* names_file = o.save_code ? "--save" : !o.file.empty() ? "--file" : nullptr;
  if (o.save_code && !o.file.empty()) {
    r.error = "--save and --file cannot go together";
    return r;
  }
  // A lone "/2" would stand where the code is expected. The empty code put before it turns {"/2"}
  // into {"", "/2"}, so the assignments further down give an empty code_arg and com2 true.
  if (names_file) {
    // --save and --file name the file themselves; "/2" may still follow.
    if (!pos.empty() && pos[0] == "/2") pos.insert(pos.begin(), std::string_view());
    if (!pos.empty() && !pos[0].empty()) {
      r.error = std::string(names_file) + " names the file: give no file code beside it";
      return r;
    }
  }
  if (o.force && !o.save_code) {
    r.error = "--force goes with --save";
    return r;
  }
  // Without --save or --file, a lone "/2" is taken as the code and com2 stays false; code_error
  // then refuses it for its slash and explains that the code comes first.
  if (!pos.empty()) o.code_arg = pos[0];
  o.com2 = pos.size() >= 2 && pos[1] == "/2";
  // The command line over the file: --port, then /2, then the file's port.
  if (o.com2 && !scanned.has("port")) o.port.clear();
  // With "port = /dev/ttyUSB0" in the file, "memfill pak /2" has cleared that port and gets COM2's
  // device here. With --port given, the port is not empty and stays, even beside /2.
  if (o.port.empty()) o.port = o.com2 ? COM2.device : COM1.device;
  return r;
}

// substr stops at the end of a shorter argument, so "" gives "" and "ab" gives "AB". Characters
// other than a-z pass through unchanged for code_error to judge.
std::string file_code(std::string_view arg) {
  std::string code(arg.substr(0, 3));
  for (char& c : code)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return code;
}

std::optional<std::string> code_error(std::string_view code) {
  for (char c : code) {
    if (!letter_or_digit(c)) {
      std::string shown;
      for (char s : code) shown += (s >= 32 && s < 127) ? s : '?';
      return "the file code \"" + shown +
             "\" may hold only letters and digits (for COM2 the code comes first: memfill "
             "pak /2; a file of your own: memfill --file PATH)";
    }
  }
  return std::nullopt;
}

// Nothing is checked here, and the result becomes part of a path, so the code should have passed
// code_error first.
std::string file_name(std::string_view code) {
  return "TRXC" + std::string(code) + ".MEM";
}

std::string help_text() {
  // A throwaway target: the table needs fields to bind to, but only its names and help texts are
  // used.
  Options o;
  return "usage: memfill [options] [code] [/2]\n"
         "       memfill [options] --file PATH [/2]\n"
         "Programs the ten memory channels of an FT-767GX from the memory data file\n"
         "TRXC<code>.MEM (code: its first three letters or digits, e.g. pak for\n"
         "TRXCPAK.MEM), then turns CAT off and ends. The file is looked for in the\n"
         "current directory, then in $XDG_DATA_HOME/rigdesk (~/.local/share/rigdesk),\n"
         "then among the installed samples. Before it sends a channel it saves what\n"
         "the ten memories held into backups/ of that data folder.\n"
         "\n"
         "  code                  the memory data file's code\n"
         "  /2                    use COM2 (" +
         std::string(COM2.device) + ") instead of COM1 (" + COM1.device + ")\n" +
         platform::options_help(option_table(o)) +
         "\n"
         "Options may stand before or after the code; -- ends them. The configuration\n"
         "file ($XDG_CONFIG_HOME/rigdesk/rigdesk.conf, by default\n"
         "~/.config/rigdesk/rigdesk.conf), which rigdesk reads too, holds one\n"
         "\"key = value\" a line, the keys being the long options' names, such as:\n"
         "port = /dev/ttyUSB0. The command line overrides it.\n"
         "\n"
         "Exit codes:\n" +
         exitcode::help_lines(exitcode::kMemfill);
}

std::string version_text() {
  return std::string("memfill ") + RIG_VERSION + "\n";
}

}  // namespace rig::loader
