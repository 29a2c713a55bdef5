// Parsing memfill's command line with getopt_long.
#include "loader/options.h"

#include <getopt.h>

#include <vector>

#include "common/trxcglo.h"
#include "platform/exit_codes.h"

namespace rig::loader {
namespace {

enum : int {
  kPort = 1000,
  kTrace,
  kDtrLow,
  kRtsLow,
  kListPorts,
  kSave,
  kForce,
  kQuiet,
  kHelp,
  kVersion
};

bool letter_or_digit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

struct ExitCodeLine {
  int code;
  const char* meaning;
};

constexpr ExitCodeLine kExitCodes[] = {
    {exitcode::OK, "the file was loaded and every exchange with the radio succeeded"},
    {exitcode::USAGE,
     "bad command line (unknown option, a code that is not letters and digits,\n"
     "       a trace file that cannot be written)"},
    {exitcode::DATA_REJECTED,
     "a channel was not loaded as written: its frequency is outside the\n"
     "       radio's coverage, or its mode letter is not L U C A F K; or the\n"
     "       file has no channel line at all"},
    {exitcode::NO_INPUT,
     "the memory data file was not found or cannot be read (CAT is still\n"
     "       turned off)"},
    {exitcode::PORT_MISSING, "the serial port does not exist or cannot be used"},
    {exitcode::SOFTWARE, "internal error"},
    {exitcode::CANT_CREATE,
     "a file could not be written: the backup of the memories before a load\n"
     "       (nothing is loaded then), or the file of --save"},
    {exitcode::PORT_LOST, "the serial port went away during the load"},
    {exitcode::PORT_BUSY, "the serial port is in use by another program"},
    {exitcode::EXCHANGE_FAILED, "the radio did not answer an exchange as it should"},
    {exitcode::PORT_DENIED, "no permission to open the serial port"},
    {exitcode::PORT_NOT_TTY, "the named device is not a serial port"},
    {exitcode::LINE_TOO_LONG,
     "a line of the file runs on past 1 MiB: not a memory data file (the rest\n"
     "       of it is not read)"},
    {exitcode::INTERRUPTED, "stopped by SIGINT, SIGTERM or SIGHUP"},
    {exitcode::QUIT, "stopped by SIGQUIT (Ctrl+\\), as by SIGINT"},
};

std::string exit_code_lines() {
  std::string out;
  for (const auto& e : kExitCodes) {
    std::string n = std::to_string(e.code);
    out += std::string(5 - n.size(), ' ') + n + "  " + e.meaning + "\n";
  }
  return out;
}

}  // namespace

ParsedCommandLine parse_command_line(int argc, char** argv) {
  static const option kLong[] = {
      {"port", required_argument, nullptr, kPort},
      {"trace", required_argument, nullptr, kTrace},
      {"hold-dtr-low", no_argument, nullptr, kDtrLow},
      {"hold-rts-low", no_argument, nullptr, kRtsLow},
      {"list-ports", no_argument, nullptr, kListPorts},
      {"save", required_argument, nullptr, kSave},
      {"force", no_argument, nullptr, kForce},
      {"quiet", no_argument, nullptr, kQuiet},
      {"help", no_argument, nullptr, kHelp},
      {"version", no_argument, nullptr, kVersion},
      {nullptr, 0, nullptr, 0},
  };
  ParsedCommandLine r;
  Options& o = r.options;
  std::string port;
  optind = 0;  // a fresh scan (GNU), also for a second parse in one process
  opterr = 0;
  for (;;) {
    // Options anywhere, as GNU programs take them; "--" ends them.
    const int c = getopt_long(argc, argv, ":", kLong, nullptr);
    if (c == -1) break;
    switch (c) {
      case kPort:
        port = optarg;
        if (port.empty()) r.error = "--port needs a device name";
        break;
      case kTrace:
        o.trace = optarg;
        if (o.trace.empty()) r.error = "--trace needs a file name";
        break;
      case kDtrLow:
        o.tty.hold_dtr_low = true;
        break;
      case kRtsLow:
        o.tty.hold_rts_low = true;
        break;
      case kListPorts:
        o.action = Options::Action::ListPorts;
        break;
      case kSave:
        o.save_code = optarg;
        if (o.save_code->empty() || o.save_code->size() > 3)
          r.error = "--save needs a file code of one to three letters or digits";
        break;
      case kForce:
        o.force = true;
        break;
      case kQuiet:
        o.quiet = true;
        break;
      case kHelp:
        o.action = Options::Action::Help;
        break;
      case kVersion:
        o.action = Options::Action::Version;
        break;
      case ':':
        r.error = std::string(argv[optind - 1]) + " needs a value";
        break;
      default:
        r.error = std::string("unknown option ") + argv[optind - 1];
        break;
    }
    if (!r.error.empty()) return r;
  }
  std::vector<std::string_view> pos(argv + optind, argv + argc);
  if (pos.size() > 2) {
    std::string shown;
    for (char ch : pos[2]) shown += (ch >= 32 && ch < 127) ? ch : '?';
    r.error = "unexpected argument '" + shown + "': memfill takes a file code and /2";
    return r;
  }
  if (o.save_code) {
    // --save names the file itself; "/2" may still follow.
    if (!pos.empty() && pos[0] == "/2") pos.insert(pos.begin(), std::string_view());
    if (!pos.empty() && !pos[0].empty())
      r.error = "--save names the file: give no file code beside it";
  } else if (o.force) {
    r.error = "--force goes with --save";
  }
  if (!pos.empty()) o.code_arg = pos[0];
  o.com2 = pos.size() >= 2 && pos[1] == "/2";
  o.port = !port.empty() ? port : (o.com2 ? COM2.device : COM1.device);
  return r;
}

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
             "pak /2)";
    }
  }
  return std::nullopt;
}

std::string file_name(std::string_view code) {
  return "TRXC" + std::string(code) + ".MEM";
}

std::string help_text() {
  return "usage: memfill [options] [code] [/2]\n"
         "Programs the ten memory channels of an FT-767GX from the memory data file\n"
         "TRXC<code>.MEM (code: its first three letters or digits, e.g. pak for\n"
         "TRXCPAK.MEM), then turns CAT off and ends. The file is looked for in the\n"
         "current directory, then in $XDG_DATA_HOME/rigdesk (~/.local/share/rigdesk),\n"
         "then among the installed samples. Before it sends a channel it saves what\n"
         "the ten memories held into backups/ of that data folder.\n"
         "\n"
         "  code                  the memory data file's code\n"
         "  /2                    use COM2 (" +
         std::string(COM2.device) + ") instead of COM1 (" + COM1.device +
         ")\n"
         "  --port DEVICE         the serial device of the radio (overrides /2)\n"
         "  --trace FILE          write every byte on the line, with its time, to FILE\n"
         "  --hold-dtr-low        keep DTR low while the port is open\n"
         "  --hold-rts-low        keep RTS low while the port is open\n"
         "  --list-ports          list the serial ports: what each is, its stable name,\n"
         "                        whether you may open it and whether it is in use\n"
         "  --save CODE           write the radio's ten memories to TRXC<CODE>.MEM in the\n"
         "                        current directory and load nothing\n"
         "  --force               let --save replace a file that is already there\n"
         "  --quiet               no bell (on a terminal an alarm rings it once)\n"
         "  --help                show this text\n"
         "  --version             show the version\n"
         "\n"
         "Options may stand before or after the code; -- ends them.\n"
         "\n"
         "Exit codes:\n" +
         exit_code_lines();
}

std::string version_text() {
  return std::string("memfill ") + RIG_VERSION + "\n";
}

}  // namespace rig::loader
