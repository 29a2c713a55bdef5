// rigdesk: the full-screen controller. Reads the command line, opens the
// serial port (or starts the built-in simulator), takes the terminal over and
// runs the main sequence; the terminal is given back on every way out.
#include <cerrno>
#include <csignal>
#include <cstdio>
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
#include "controller/rigdesk_app.h"
#include "platform/bell_speaker.h"
#include "platform/config_file.h"
#include "platform/event_loop.h"
#include "platform/exit_codes.h"
#include "platform/keyboard.h"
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

int run(const Options& opts) {
  // Before any device is opened: a serial port is not to be touched (its DTR
  // and RTS raised) by a run that cannot show its screen.
  try {
    platform::Terminal::check_usable();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rigdesk: %s\n", e.what());
    return exitcode::USAGE;
  }

  platform::EventLoop loop;
  loop.stop_on_signals();

  std::optional<controller::BuiltInRadio> radio;
  std::string device = controller::port_device(opts);
  if (opts.simulate) {
    try {
      radio.emplace(loop);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "rigdesk: cannot start the simulator: %s\n", e.what());
      return exitcode::SOFTWARE;
    }
    device = radio->port_path();
  }

  std::unique_ptr<std::FILE, FileCloser> trace;
  if (!opts.trace.empty()) {
    std::string why;
    trace.reset(platform::open_trace_file(opts.trace, why));
    if (!trace) {
      std::fprintf(stderr, "rigdesk: cannot write the trace file %s: %s\n", opts.trace.c_str(),
                   why.c_str());
      return exitcode::USAGE;
    }
  }

  platform::TtyOptions tty_opts;
  tty_opts.hold_dtr_low = opts.hold_dtr_low;
  tty_opts.hold_rts_low = opts.hold_rts_low;
  TtyOpener opener(device, loop, tty_opts);
  std::unique_ptr<platform::SerialLine> line;
  try {
    line = opener.open();
  } catch (const platform::PortError& e) {
    std::fprintf(stderr, "rigdesk: %s\n", platform::port_error_line(e, "rigdesk").c_str());
    return e.exit_code();
  }

  // Listening before the screen is taken over, so that an address that
  // cannot be had is said plainly.
  std::optional<platform::TcpListener> listener;
  if (opts.listen) {
    try {
      listener.emplace(loop, opts.listen->host, opts.listen->port);
    } catch (const platform::ListenError& e) {
      std::fprintf(stderr, "rigdesk: %s\n", e.what());
      return exitcode::LISTEN_FAILED;
    }
  }

  platform::KeyQueue keys;
  platform::Screen screen;
  platform::TerminalOptions term_opts;
  term_opts.no_color = opts.no_color;
  platform::Terminal term(loop, keys, screen, term_opts);
  platform::BellSpeaker::Options bell_opts;
  bell_opts.quiet = opts.quiet;
  platform::BellSpeaker speaker(
      loop, [&term] { term.bell(); }, bell_opts);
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
  std::string failure;
  std::error_code trace_lost;
  try {
    controller::RigDesk desk(
        opts,
        {loop,
         screen,
         keys,
         speaker,
         time_of_day,
         {datafiles::this_process_data_folders(), datafiles::system_local_time}},
        opener, trace.get());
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
    code = desk.run(std::move(line));
    trace_lost = desk.trace_error();
  } catch (const std::exception& e) {
    failure = e.what();
    code = exitcode::SOFTWARE;
  }
  term.stop();
  if (!failure.empty()) std::fprintf(stderr, "rigdesk: %s\n", failure.c_str());
  if (code == exitcode::INTERRUPTED && loop.stop_signal() != 0)
    std::fprintf(stderr, "rigdesk: stopped by signal %d\n", loop.stop_signal());
  if (trace && std::fclose(trace.release()) != 0 && !trace_lost)
    trace_lost = std::error_code(errno, std::generic_category());
  if (trace_lost) {
    // A trace that lost bytes is no trace.
    std::fprintf(stderr, "rigdesk: cannot write the trace file %s: %s\n", opts.trace.c_str(),
                 trace_lost.message().c_str());
    if (code == exitcode::OK) code = exitcode::USAGE;
  }
  if (code == exitcode::PORT_LOST)
    std::fprintf(stderr, "rigdesk: left while serial port %s was lost\n", device.c_str());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = controller::parse_command_line(
      std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc),
      platform::this_process_config_path(kConfigFileName));
  using A = controller::ParsedCommandLine::Action;
  switch (parsed.action) {
    case A::Help:
      std::fputs(controller::usage_text().c_str(), stdout);
      return exitcode::OK;
    case A::Version:
      std::printf("rigdesk %s\n", RIG_VERSION);
      return exitcode::OK;
    case A::ListPorts:
      std::fputs(platform::format_port_listing(platform::list_serial_ports(),
                                               platform::this_process_config_path(kConfigFileName))
                     .c_str(),
                 stdout);
      return exitcode::OK;
    case A::Error:
      std::fprintf(stderr, "rigdesk: %s\n(rigdesk --help lists the options)\n",
                   parsed.error.c_str());
      return exitcode::USAGE;
    case A::Run:
      break;
  }
  // A terminal that went away is a reason to stop, not to die on a write.
  std::signal(SIGPIPE, SIG_IGN);
  return run(parsed.options);
}
