// radiosim: the transceiver simulator on a pseudo-terminal, so that the real
// programs can be run and tested against it as against a radio on a serial
// port. Prints the port's path as its first line of output.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/event_loop.h"
#include "platform/exit_codes.h"
#include "platform/printable.h"
#include "platform/pty.h"
#include "sim/radio_sim.h"
#include "sim/radiosim_options.h"

namespace {

using rig::platform::EventLoop;
using rig::platform::Pty;
using rig::platform::StopRequested;
namespace exitcode = rig::exitcode;

// PATH as a symbolic link to the port, for scripts and programs that want a
// fixed name. Replaces a link (atomically, by rename) but never anything else.
class PortLink {
 public:
  PortLink(std::string path, const std::string& target) : path_(std::move(path)), target_(target) {
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0 && !S_ISLNK(st.st_mode))
      throw std::runtime_error(path_ + " exists and is not a symbolic link; not replacing it");
    const std::string tmp = path_ + ".radiosim-" + std::to_string(::getpid());
    ::unlink(tmp.c_str());
    if (::symlink(target.c_str(), tmp.c_str()) != 0 || ::rename(tmp.c_str(), path_.c_str()) != 0) {
      const int err = errno;
      ::unlink(tmp.c_str());
      throw std::runtime_error("cannot make the link " + path_ + ": " + std::strerror(err));
    }
  }
  // Removed only while it is still ours: another simulator may have taken
  // the name meanwhile.
  ~PortLink() {
    char buf[4096];
    ssize_t n = ::readlink(path_.c_str(), buf, sizeof buf - 1);
    if (n >= 0 && std::string(buf, n) == target_) ::unlink(path_.c_str());
  }
  PortLink(const PortLink&) = delete;
  PortLink& operator=(const PortLink&) = delete;

 private:
  std::string path_;
  std::string target_;
};

// The --state file, replaced whole (written beside it, then renamed) so that
// a reader never sees half a dump.
bool write_state(const std::string& path, const std::string& json) {
  const std::string tmp = path + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "w");
  if (!f) return false;
  bool ok = std::fputs(json.c_str(), f) >= 0 && std::fputc('\n', f) != EOF;
  ok = (std::fclose(f) == 0) && ok;
  return ok && std::rename(tmp.c_str(), path.c_str()) == 0;
}

// A byte for the computer. The pseudo-terminal's buffer holds kilobytes; if
// no client reads it, the radio's bytes are lost as they would be on a wire.
void to_master(int fd, std::uint8_t b) {
  for (;;) {
    ssize_t n = ::write(fd, &b, 1);
    if (n == 1 || (n < 0 && errno != EINTR)) return;
  }
}

int run(const rig::sim::RadiosimOptions& opt) {
  EventLoop loop;
  loop.stop_on_signals();
  Pty pty;
  const int master = pty.master_fd();
  rig::sim::RadioSim sim(loop, [master](std::uint8_t b) { to_master(master, b); });
  sim.faults() = opt.faults;
  sim.set_reply_lengths(opt.lengths);

  int failure = exitcode::OK;
  loop.watch_fd(master, [&] {
    std::uint8_t buf[256];
    for (;;) {
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0) {
        for (ssize_t i = 0; i < n; ++i) sim.receive(buf[i]);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) return;
      // The slave side is held open, so this is not a client leaving.
      std::fprintf(stderr, "radiosim: reading the pseudo-terminal: %s\n",
                   n == 0 ? "end of file" : std::strerror(errno));
      failure = exitcode::SOFTWARE;
      loop.request_stop();
      return;
    }
  });

  // A client killed while it held the port leaves its exclusive flag behind.
  if (pty.client_closed_fd() >= 0)
    loop.watch_fd(pty.client_closed_fd(), [&pty] { pty.release_stale_hold(); });

  // The dump is written when the loop is about to sleep, once for any number
  // of changes, so that writing it never holds up a reply.
  bool dirty = !opt.state.empty();
  bool state_failed = false;
  auto flush_state = [&] {
    if (!dirty) return;
    dirty = false;
    if (!write_state(opt.state, sim.to_json()) && !state_failed) {
      state_failed = true;
      std::fprintf(stderr, "radiosim: cannot write %s: %s\n", opt.state.c_str(),
                   std::strerror(errno));
    }
  };
  if (!opt.state.empty()) {
    sim.set_on_change([&] { dirty = true; });
    flush_state();
    if (state_failed) return exitcode::USAGE;
    loop.add_idle_hook(flush_state);
  }

  std::optional<PortLink> link;
  if (!opt.link.empty()) {
    try {
      link.emplace(opt.link, pty.slave_path());
    } catch (const std::runtime_error& e) {
      // It names the --link path as given.
      std::fprintf(stderr, "radiosim: %s\n", rig::platform::printable(e.what()).c_str());
      return exitcode::USAGE;
    }
  }

  std::printf("%s\n", pty.slave_path().c_str());
  std::fflush(stdout);

  try {
    loop.wait_until([] { return false; });
  } catch (const StopRequested&) {
  }
  dirty = !opt.state.empty();
  flush_state();
  return failure;
}

}  // namespace

int main(int argc, char** argv) {
  const auto cmd = rig::sim::parse_radiosim_command_line({argv + (argc > 0 ? 1 : 0), argv + argc});
  if (!cmd.error.empty()) {
    std::fprintf(stderr, "radiosim: %s\n(radiosim --help lists the options)\n", cmd.error.c_str());
    return exitcode::USAGE;
  }
  const auto& opt = cmd.options;
  if (opt.help) {
    std::fputs(rig::sim::radiosim_help_text().c_str(), stdout);
    return exitcode::OK;
  }
  if (opt.version) {
    std::printf("radiosim %s\n", RIG_VERSION);
    return exitcode::OK;
  }
  // Whoever reads our output may go away first; that is no reason to die.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    return run(opt);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "radiosim: %s\n", e.what());
    return exitcode::SOFTWARE;
  }
}
