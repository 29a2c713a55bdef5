#include "controller/options.h"

#include <cctype>
#include <charconv>

#include "common/trxcglo.h"
#include "platform/exit_codes.h"

namespace rig::controller {

namespace {

constexpr std::size_t kMaxLabel = 4;  // " CEST " still ends inside the clock area
constexpr int kMaxOffset = 23;

bool valid_label(const std::string& s) {
  if (s.empty() || s.size() > kMaxLabel) return false;
  for (unsigned char c : s)
    if (!std::isalnum(c) && c != '+' && c != '-') return false;
  return true;
}

std::optional<int> whole_number(const std::string& s) {
  int v = 0;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  if (first != last && *first == '+') ++first;
  auto [p, ec] = std::from_chars(first, last, v);
  if (ec != std::errc{} || p != last || first == last) return std::nullopt;
  return v;
}

struct ExitCodeLine {
  int code;
  const char* meaning;
};

constexpr ExitCodeLine kExitCodes[] = {
    {exitcode::OK, "the operator left with F10"},
    {exitcode::USAGE, "bad command line, or not started on a terminal that can move the cursor"},
    {exitcode::PORT_MISSING, "the serial port does not exist or cannot be used"},
    {exitcode::SOFTWARE, "internal error"},
    {exitcode::LISTEN_FAILED, "the address given to --listen cannot be listened on"},
    {exitcode::PORT_LOST, "left with F10 while the serial port was gone"},
    {exitcode::PORT_BUSY, "the serial port is in use by another program"},
    {exitcode::PORT_DENIED, "no permission to open the serial port"},
    {exitcode::PORT_NOT_TTY, "the named device is not a serial port"},
    {exitcode::INTERRUPTED, "stopped by SIGINT, SIGTERM or SIGHUP (CAT turned off first)"},
    {exitcode::QUIT, "stopped by SIGQUIT (Ctrl+\\), as by SIGINT"},
};

std::string exit_code_lines() {
  std::string out;
  for (const auto& e : kExitCodes) {
    const std::string n = std::to_string(e.code);
    out += std::string(5 - n.size(), ' ') + n + "  " + e.meaning + "\n";
  }
  return out;
}

}  // namespace

std::optional<ListenAddress> parse_listen(const std::string& text) {
  ListenAddress a;
  std::string port = text;
  if (!text.empty() && text.front() == '[') {
    const auto close = text.find("]:");
    if (close == std::string::npos) return std::nullopt;
    a.host = text.substr(1, close - 1);
    port = text.substr(close + 2);
  } else if (const auto colon = text.find(':'); colon != std::string::npos) {
    // A second colon is an IPv6 address, which needs its brackets.
    if (text.find(':', colon + 1) != std::string::npos) return std::nullopt;
    a.host = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  const auto n = whole_number(port);
  if (a.host.empty() || !n || *n < 1 || *n > 65535 || port.front() == '+') return std::nullopt;
  a.port = static_cast<std::uint16_t>(*n);
  return a;
}

std::optional<PttLine> parse_ptt(const std::string& text) {
  PttLine p;
  std::string line = text;
  if (const auto colon = text.rfind(':'); colon != std::string::npos) {
    p.device = text.substr(0, colon);
    line = text.substr(colon + 1);
    if (p.device.empty()) return std::nullopt;
  }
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

std::string port_device(const Options& o) {
  if (!o.port.empty()) return o.port;
  return o.com2 ? COM2.device : COM1.device;
}

ParsedCommandLine parse_command_line(const std::vector<std::string>& args) {
  using A = ParsedCommandLine::Action;
  ParsedCommandLine r;
  Options& o = r.options;
  auto error = [&r](std::string what) {
    r.action = A::Error;
    r.error = std::move(what);
    return r;
  };

  std::vector<std::string> positional;
  bool options_done = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The DOS switches start with "/"; only "--" introduces an option, so
    // that a positional argument such as "-x" keeps its place.
    if (options_done || a.rfind("--", 0) != 0) {
      positional.push_back(a);
      continue;
    }
    if (a == "--") {
      options_done = true;
      continue;
    }
    std::string name = a.substr(2);
    std::optional<std::string> value;
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    auto take_value = [&]() -> std::optional<std::string> {
      if (value) return value;
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    auto flag = [&](bool& b) {
      if (value) return false;
      b = true;
      return true;
    };

    if (name == "help") {
      r.action = A::Help;
      return r;
    }
    if (name == "version") {
      r.action = A::Version;
      return r;
    }
    if (name == "list-ports") {
      if (value) return error("--list-ports takes no value");
      r.action = A::ListPorts;
      return r;
    }
    if (name == "port" || name == "trace" || name == "tz-label" || name == "utc-offset" ||
        name == "listen" || name == "ptt" || name == "tx-limit") {
      auto v = take_value();
      if (!v) return error("--" + name + " needs a value");
      if (name == "port") {
        if (v->empty()) return error("--port needs a device, such as /dev/ttyUSB0");
        o.port = *v;
      } else if (name == "trace") {
        if (v->empty()) return error("--trace needs a file name");
        o.trace = *v;
      } else if (name == "listen") {
        o.listen = parse_listen(*v);
        if (!o.listen)
          return error("--listen takes [ADDRESS:]PORT, such as 4532 or 0.0.0.0:4532, not '" + *v +
                       "'");
      } else if (name == "ptt") {
        o.ptt = parse_ptt(*v);
        if (!o.ptt)
          return error(
              "--ptt takes rts, dtr, DEVICE:rts or DEVICE:dtr, such as /dev/ttyUSB1:rts, "
              "not '" +
              *v + "'");
      } else if (name == "tx-limit") {
        auto n = whole_number(*v);
        if (!n || *n < 1 || *n > kTxLimitMax)
          return error("--tx-limit takes whole seconds from 1 to 3600, such as 180, not '" + *v +
                       "'");
        o.tx_limit = *n;
      } else if (name == "tz-label") {
        if (!valid_label(*v))
          return error("--tz-label takes 1 to 4 letters, digits, '+' or '-', such as EST, not '" +
                       *v + "'");
        o.tz_label = *v;
      } else {
        auto n = whole_number(*v);
        if (!n || *n < -kMaxOffset || *n > kMaxOffset)
          return error("--utc-offset takes whole hours from -23 to 23, such as 5, not '" + *v +
                       "'");
        o.utc_offset = *n;
      }
      continue;
    }
    bool ok = false;
    if (name == "simulate")
      ok = flag(o.simulate);
    else if (name == "quiet")
      ok = flag(o.quiet);
    else if (name == "no-color")
      ok = flag(o.no_color);
    else if (name == "hold-dtr-low")
      ok = flag(o.hold_dtr_low);
    else if (name == "hold-rts-low")
      ok = flag(o.hold_rts_low);
    else
      return error("unknown option '" + a + "'");
    if (!ok) return error("--" + name + " takes no value");
  }

  if (o.simulate && !o.port.empty()) return error("--simulate and --port cannot go together");
  if (o.ptt && o.ptt->device.empty()) {
    // The keying line stays low whenever no client keys it.
    if (o.ptt->line == platform::ModemLine::Rts) o.hold_rts_low = true;
    if (o.ptt->line == platform::ModemLine::Dtr) o.hold_dtr_low = true;
  }
  // Compared exactly, each in its own place; anything else is ignored.
  if (!positional.empty() && positional[0] == "/2") o.com2 = true;
  if (positional.size() >= 2 && (positional[1] == "/d" || positional[1] == "/D")) o.daylight = true;
  return r;
}

std::string usage_text() {
  return std::string(
             "usage: rigdesk [options] [/2 [/d]]\n"
             "Controls a Yaesu FT-767GX over its CAT serial port (4800 baud, 8N2) from a\n"
             "full-screen menu, with a local and UTC clock in the top right corner.\n"
             "\n"
             "  /2                  first argument: use COM2 (/dev/ttyS1) instead of COM1\n"
             "                      (/dev/ttyS0)\n"
             "  /d or /D            second argument: the DOS program's daylight time (the\n"
             "                      clock 4 hours to UTC, label EDT); on COM1 put any other\n"
             "                      first argument in front of it, as in: rigdesk 1 /d\n"
             "  --port DEVICE       the serial device to use (for example /dev/ttyUSB0)\n"
             "  --simulate          drive the built-in radio simulator instead of a radio\n"
             "  --trace FILE        write every byte on the line, with its time, to FILE\n"
             "  --hold-dtr-low      keep DTR low while the port is open\n"
             "  --hold-rts-low      keep RTS low while the port is open\n"
             "  --tz-label NAME     the clock's zone label (default: the system zone's own,\n"
             "                      such as CET; EST with --utc-offset, EDT with /d)\n"
             "  --utc-offset HOURS  hours to add to local time for UTC (default: the system\n"
             "                      zone's, daylight time included; 4 with /d, which takes\n"
             "                      no hour off this value)\n"
             "  --listen [ADDRESS:]PORT\n"
             "                      serve Hamlib's rig-control protocol (rigctld's) on PORT\n"
             "                      for loggers; ADDRESS 127.0.0.1 unless given (no password:\n"
             "                      give another address only on a network you trust)\n"
             "  --ptt LINE          let network clients key the transmitter (set_ptt) with\n"
             "                      LINE: rts or dtr of the CAT port, or DEVICE:rts or\n"
             "                      DEVICE:dtr of another serial port\n"
             "  --tx-limit SECONDS  unkey a client's transmission after SECONDS (default 180)\n"
             "  --quiet             no bell\n"
             "  --no-color          monochrome screen\n"
             "  --list-ports        list the serial ports: what each is, its stable name,\n"
             "                      whether you may open it and whether it is in use\n"
             "  --help              show this text\n"
             "  --version           show the version\n"
             "\n"
             "Keys in the main menu: 0 to 9, + and - as the menu shows; F1 to F10 as the\n"
             "bottom line shows. The plain keys ; < = > ? @ A B C D do what F1 ... F10 do\n"
             "(; is F1, D is F10), for terminals that keep F1 or F10 for themselves.\n"
             "F10 or D leaves.\n"
             "\n"
             "Exit codes:\n") +
         exit_code_lines();
}

}  // namespace rig::controller
