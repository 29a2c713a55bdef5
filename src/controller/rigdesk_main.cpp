// rigdesk: the full-screen controller. Reads the command line (over the
// configuration file), opens the serial port (or starts the built-in
// simulator), and either checks the radio (--check) or takes the terminal
// over and runs the main sequence; the terminal is given back on every way
// out.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "clock/time_of_day.h"
#include "common/config_keys.h"
#include "controller/builtin_radio.h"
#include "controller/options.h"
#include "controller/port_opener.h"
#include "controller/radio_check.h"
#include "controller/rigdesk_app.h"
#include "platform/bell_speaker.h"
#include "platform/config_file.h"
#include "platform/event_loop.h"
#include "platform/exit_codes.h"
#include "platform/keyboard.h"
#include "platform/printable.h"
#include "platform/screen.h"
#include "platform/serial_ports.h"
#include "platform/tcp_listener.h"
#include "platform/terminal.h"
#include "platform/trace_line.h"
#include "platform/tty_line.h"

namespace {

using namespace rig;
using controller::Options;

class TtyOpener final : public controller::PortOpener {
 public:
  TtyOpener(std::string path, platform::EventLoop& loop, platform::TtyOptions opts)
      : path_(std::move(path)), loop_(loop), opts_(opts) {}
  std::unique_ptr<platform::SerialLine> open() override {
    return platform::TtyLine::open(path_, loop_, opts_);
  }
  std::string device() const override { return path_; }

 private:
  std::string path_;
  platform::EventLoop& loop_;
  platform::TtyOptions opts_;
};

// Closes the trace file however main() is left.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

// What both the menu and the check run on: the event loop, the built-in
// radio of --simulate, the trace file and the opened line. open() says in
// one line on stderr what failed and gives the exit code; 0 when all is set.
struct Session {
  explicit Session(const Options& o) : opts(o) { loop.stop_on_signals(); }

  int open() {
    if (opts.simulate) {
      try {
        radio.emplace(loop);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "rigdesk: cannot start the simulator: %s\n", e.what());
        return exitcode::SOFTWARE;
      }
    }
    if (!opts.trace.empty()) {
      std::string why;
      trace.reset(platform::open_trace_file(opts.trace, why));
      if (!trace) {
        std::fprintf(stderr, "rigdesk: cannot write the trace file %s: %s\n",
                     platform::printable(opts.trace).c_str(), why.c_str());
        return exitcode::USAGE;
      }
    }
    platform::TtyOptions tty;
    tty.hold_dtr_low = opts.hold_dtr_low;
    tty.hold_rts_low = opts.hold_rts_low;
    // The simulator's PTT input stands for the pseudo-terminal's missing lines.
    const bool ptt_on_cat_port = opts.ptt && opts.ptt->device.empty();
    tty.need_modem_lines = ptt_on_cat_port && !radio;
    opener.emplace(radio ? radio->port_path() : controller::port_device(opts), loop, tty);
    try {
      line = opener->open();
      if (opts.ptt && !opts.ptt->device.empty()) {
        // Opened as the CAT port is, both lines low until a client keys one.
        platform::TtyOptions ptt;
        ptt.hold_dtr_low = true;
        ptt.hold_rts_low = true;
        ptt.need_modem_lines = true;
        ptt_port = platform::TtyLine::open(opts.ptt->device, loop, ptt);
      }
    } catch (const platform::PortError& e) {
      std::fprintf(stderr, "rigdesk: %s\n", platform::port_error_line(e, "rigdesk").c_str());
      return e.exit_code();
    }
    ptt_lines = ptt_port.get();
    if (ptt_on_cat_port && radio) ptt_lines = &radio->ptt_input();
    return exitcode::OK;
  }

  // A trace that lost bytes is no trace: said, and a run that went well fails.
  int finish_trace(int code, std::error_code lost) {
    if (trace && std::fclose(trace.release()) != 0 && !lost)
      lost = std::error_code(errno, std::generic_category());
    if (!lost) return code;
    std::fprintf(stderr, "rigdesk: cannot write the trace file %s: %s\n",
                 platform::printable(opts.trace).c_str(), lost.message().c_str());
    return code == exitcode::OK ? exitcode::USAGE : code;
  }

  const Options& opts;
  platform::EventLoop loop;
  std::optional<controller::BuiltInRadio> radio;
  std::unique_ptr<std::FILE, FileCloser> trace;
  std::optional<TtyOpener> opener;
  std::unique_ptr<platform::SerialLine> line;
  // --ptt: a second port's lines, or the built-in radio's PTT input; none
  // for the CAT port's own.
  std::unique_ptr<platform::TtyLine> ptt_port;
  platform::ModemLines* ptt_lines = nullptr;
};

// Where F1 and F2 look for their files, and the user's own.
screens::DataFileContext data_files(const Options& opts) {
  screens::DataFileContext ctx{datafiles::this_process_data_folders(), datafiles::system_local_time,
                               opts.memory_file, opts.vfo_file, std::nullopt};
  return ctx;
}

// --check: the three exchanges and their report, on stdout.
int check(const Options& opts) {
  Session s(opts);
  if (const int failed = s.open()) return failed;
  std::optional<platform::TraceLine> traced;
  platform::SerialLine* line = s.line.get();
  if (s.trace) line = &traced.emplace(*s.line, s.loop, s.trace.get());
  auto g = std::make_unique<TRXCGLO>();
  const std::string port = s.opener->device() + (opts.simulate ? " (the built-in simulator)" : "");
  int code = exitcode::OK;
  try {
    const controller::CheckReport report = controller::check_radio(*g, *line, s.loop, port);
    std::fputs(controller::format_check(report).c_str(), stdout);
    code = !report.lost.empty() ? exitcode::PORT_LOST
           : report.ok()        ? exitcode::OK
                                : exitcode::EXCHANGE_FAILED;
    // A report nobody could read is no success (>/dev/full, a full disk).
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      const int err = errno;
      std::fprintf(stderr, "rigdesk: cannot write to standard output: %s\n",
                   std::strerror(err ? err : EIO));
      if (code == exitcode::OK) code = exitcode::CANT_CREATE;
    }
  } catch (const platform::StopRequested&) {
    std::fprintf(stderr, "rigdesk: stopped by signal %d (CAT off was sent)\n",
                 s.loop.stop_signal());
    code = exitcode::INTERRUPTED;
  }
  const std::error_code lost = traced ? traced->finish() : std::error_code();
  traced.reset();
  return s.finish_trace(code, lost);
}

// The menu on the terminal, until F10 or a stop.
int run(const Options& opts) {
  // Before any device is opened: a serial port is not to be touched (its DTR
  // and RTS raised) by a run that cannot show its screen.
  try {
    platform::Terminal::check_usable();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rigdesk: %s\n", e.what());
    return exitcode::USAGE;
  }
  Session s(opts);
  if (const int failed = s.open()) return failed;

  // Listening before the screen is taken over, so that an address that
  // cannot be had is said plainly.
  std::optional<platform::TcpListener> listener;
  if (opts.listen) {
    try {
      // One more than the server's slots, so that it hears of the newcomer
      // it makes room for.
      listener.emplace(s.loop, opts.listen->host, opts.listen->port,
                       platform::TcpListener::Limits{.clients = rigctl::kClientSlots + 1});
    } catch (const platform::ListenError& e) {
      std::fprintf(stderr, "rigdesk: %s\n", e.what());
      return exitcode::LISTEN_FAILED;
    }
  }

  platform::KeyQueue keys;
  platform::Screen screen;
  platform::Terminal term(s.loop, keys, screen, {.no_color = opts.no_color});
  platform::BellSpeaker speaker(s.loop, [&term] { term.bell(); }, {.quiet = opts.quiet});
  // Keys typed ahead beyond the PC's keyboard buffer are lost with a beep.
  keys.limit(platform::kTypeAheadKeys, [&term, quiet = opts.quiet] {
    if (!quiet) term.bell();
  });
  clock::SystemTimeOfDay time_of_day;
  try {
    term.start();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rigdesk: %s\n", e.what());
    return exitcode::USAGE;
  }

  int code = exitcode::OK;
  bool cat_left_on = false;
  bool never_answered = false;
  std::string failure;
  std::error_code trace_lost;
  try {
    controller::RigDesk desk(
        opts, {s.loop, screen, keys, speaker, time_of_day, data_files(opts), s.ptt_lines},
        *s.opener, s.trace.get());
    desk.globals().station = opts.station;
    // The clients go before the server they talk to.
    struct ListenerStop {
      std::optional<platform::TcpListener>& l;
      ~ListenerStop() {
        if (l) l->stop();
      }
    } listener_stop{listener};
    if (listener) {
      desk.rigctl_server()->attach(*listener);
      listener->serve(*desk.rigctl_server());
    }
    // Stopped by Ctrl+Z, rigdesk cannot drop the line when a time limit or
    // a client's leaving asks for it: nobody transmits while it is stopped.
    struct PttSuspend {
      platform::EventLoop& loop;
      platform::EventLoop::SuspendHookId id;
      ~PttSuspend() { loop.remove_suspend_hooks(id); }
    } ptt_suspend{s.loop, s.loop.add_suspend_hooks(
                              [&desk] {
                                if (auto* server = desk.rigctl_server())
                                  server->release_transmitter();
                              },
                              [] {})};
    code = desk.run(std::move(s.line));
    trace_lost = desk.trace_error();
    cat_left_on = desk.cat_off_unconfirmed();
    never_answered = desk.globals().UPDATE.length() == 0;
  } catch (const std::exception& e) {
    failure = e.what();
    code = exitcode::SOFTWARE;
  }
  term.stop();
  if (!failure.empty()) std::fprintf(stderr, "rigdesk: %s\n", failure.c_str());
  if (code == exitcode::INTERRUPTED && s.loop.stop_signal() != 0)
    std::fprintf(stderr, "rigdesk: stopped by signal %d\n", s.loop.stop_signal());
  // Ctrl+\ is a stop like Ctrl+C, and ends with the status of a quit.
  if (code == exitcode::INTERRUPTED && s.loop.stop_signal() == SIGQUIT) code = exitcode::QUIT;
  code = s.finish_trace(code, trace_lost);
  const std::string device = platform::printable(s.opener->device());
  if (code == exitcode::PORT_LOST)
    std::fprintf(stderr, "rigdesk: left while serial port %s was lost\n", device.c_str());
  if (code == exitcode::EXCHANGE_FAILED && never_answered)
    std::fprintf(stderr,
                 "rigdesk: the radio never answered on %s (rigdesk --check tells what answered "
                 "and what to check)\n",
                 device.c_str());
  if (cat_left_on)
    std::fprintf(stderr,
                 "rigdesk: the radio did not confirm CAT off: it may still be in CAT mode\n");
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const auto config = platform::this_process_config_path(kConfigFileName);
  const auto parsed = controller::parse_command_line(
      std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), config);
  using A = controller::ParsedCommandLine::Action;
  switch (parsed.action) {
    case A::Help:
      std::fputs(controller::usage_text().c_str(), stdout);
      return exitcode::OK;
    case A::Version:
      std::printf("rigdesk %s\n", RIG_VERSION);
      return exitcode::OK;
    case A::ListPorts:
      std::fputs(platform::format_port_listing(platform::list_serial_ports(), config).c_str(),
                 stdout);
      return exitcode::OK;
    case A::Error:
      std::fprintf(stderr, "rigdesk: %s\n(rigdesk --help lists the options)\n",
                   parsed.error.c_str());
      return exitcode::USAGE;
    case A::Check:
    case A::Run:
      break;
  }
  // A terminal or a reader that went away is a reason to stop, not to die on
  // a write.
  std::signal(SIGPIPE, SIG_IGN);
  return parsed.action == A::Check ? check(parsed.options) : run(parsed.options);
}
