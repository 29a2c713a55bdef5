// memfill: loads the radio's ten memory channels from a memory data file and
// ends. This file only wires the real pieces together: the command line, the
// tty, the event loop with its signal handling, the trace and the console.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "common/config_keys.h"
#include "loader/memfill.h"
#include "loader/options.h"
#include "platform/bell_speaker.h"
#include "platform/config_file.h"
#include "platform/event_loop.h"
#include "platform/exit_codes.h"
#include "platform/printable.h"
#include "platform/serial_ports.h"
#include "platform/trace_line.h"
#include "platform/tty_line.h"

namespace {

using namespace rig;

int run(int argc, char** argv) {
  const loader::ParsedCommandLine cmd =
      loader::parse_command_line(argc, argv, platform::this_process_config_path(kConfigFileName));
  if (!cmd.error.empty()) {
    std::fprintf(stderr, "memfill: %s\n(memfill --help lists the options)\n", cmd.error.c_str());
    return exitcode::USAGE;
  }
  const loader::Options& o = cmd.options;
  if (o.action == loader::Options::Action::Help) {
    std::fputs(loader::help_text().c_str(), stdout);
    return exitcode::OK;
  }
  if (o.action == loader::Options::Action::Version) {
    std::fputs(loader::version_text().c_str(), stdout);
    return exitcode::OK;
  }
  if (o.action == loader::Options::Action::ListPorts) {
    std::fputs(platform::format_port_listing(platform::list_serial_ports(),
                                             platform::this_process_config_path(kConfigFileName))
                   .c_str(),
               stdout);
    return exitcode::OK;
  }
  for (const std::string& code : {o.code_arg, o.save_code.value_or("")}) {
    if (auto why = loader::code_error(loader::file_code(code))) {
      std::fprintf(stderr, "memfill: %s\n", why->c_str());
      return exitcode::USAGE;
    }
  }

  std::unique_ptr<std::FILE, int (*)(std::FILE*)> trace(nullptr, &std::fclose);
  if (!o.trace.empty()) {
    std::string why;
    trace.reset(platform::open_trace_file(o.trace, why));
    if (!trace) {
      std::fprintf(stderr, "memfill: cannot write the trace file %s: %s\n",
                   platform::printable(o.trace).c_str(), why.c_str());
      return exitcode::USAGE;
    }
  }

  platform::EventLoop loop;
  loop.stop_on_signals();
  std::unique_ptr<platform::TtyLine> tty;
  try {
    tty = platform::TtyLine::open(o.port, loop, o.tty);
  } catch (const platform::PortError& e) {
    std::fprintf(stderr, "memfill: %s\n", platform::port_error_line(e, "memfill").c_str());
    return e.exit_code();
  }
  platform::SerialLine* line = tty.get();
  std::optional<platform::TraceLine> traced;
  if (trace) {
    traced.emplace(*tty, loop, trace.get());
    line = &*traced;
  }

  std::unique_ptr<loader::LoaderOutput> out;
  if (::isatty(STDOUT_FILENO))
    out = std::make_unique<loader::TerminalOutput>(stdout, stderr, ::isatty(STDERR_FILENO));
  else
    out = std::make_unique<loader::PlainOutput>(stdout, stderr);

  // The alarm's tones ring the terminal's bell, once per alarm, as rigdesk's
  // do: on the terminal the output goes to, else on the one the errors go to,
  // never into a file; the tones keep their time either way.
  std::FILE* bell_to = ::isatty(STDOUT_FILENO)   ? stdout
                       : ::isatty(STDERR_FILENO) ? stderr
                                                 : nullptr;
  platform::BellSpeaker::Options bell_opts;
  bell_opts.quiet = o.quiet || bell_to == nullptr;
  platform::BellSpeaker speaker(
      loop,
      [bell_to] {
        std::fputc('\a', bell_to);
        std::fflush(bell_to);
      },
      bell_opts);
  auto g = std::make_unique<TRXCGLO>();
  g->station = o.station;
  loader::MemFill memfill(*g, *line, loop, *out, speaker);
  loader::LoadRequest request;
  request.code_arg = o.code_arg;
  request.file = o.file;
  request.com2 = o.com2;
  request.port_name = o.port;
  request.folders = datafiles::this_process_data_folders();
  request.save_code = o.save_code;
  request.force = o.force;
  int code = memfill.run(request);
  // Ctrl+\ is a stop like Ctrl+C, and ends with the status of a quit.
  if (code == exitcode::INTERRUPTED && loop.stop_signal() == SIGQUIT) code = exitcode::QUIT;
  if (traced) {
    // A trace that lost bytes is no trace: say so, and fail a run that
    // otherwise went well.
    std::error_code lost = traced->finish();
    traced.reset();
    if (std::fclose(trace.release()) != 0 && !lost)
      lost = std::error_code(errno, std::generic_category());
    if (lost) {
      std::fprintf(stderr, "memfill: cannot write the trace file %s: %s\n",
                   platform::printable(o.trace).c_str(), lost.message().c_str());
      if (code == exitcode::OK) code = exitcode::USAGE;
    }
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // A reader of our output that leaves (memfill | head) must not kill us
  // mid-load: the port would keep our settings and the radio CAT on.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "memfill: internal error: %s\n", e.what());
    return rig::exitcode::SOFTWARE;
  }
}
