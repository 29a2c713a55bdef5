// radiosim: the transceiver simulator on a pseudo-terminal, so that the real
// programs can be run and tested against it as against a radio on a serial
// port. Prints the port's path as its first line of output.
#include <fcntl.h>
#include <getopt.h>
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
#include "platform/pty.h"
#include "sim/radio_sim.h"

namespace {

using rig::platform::EventLoop;
using rig::platform::Pty;
using rig::platform::StopRequested;
namespace exitcode = rig::exitcode;

constexpr const char* kUsage =
    "usage: radiosim [options]\n"
    "Simulates an FT-767GX on its CAT port. Opens a pseudo-terminal, prints the\n"
    "path of its serial side as the first line of output, and answers CAT\n"
    "commands on it until SIGINT, SIGTERM or SIGHUP.\n"
    "\n"
    "  --link PATH            also make PATH a symbolic link to the port\n"
    "                         (an existing link is replaced; removed at exit)\n"
    "  --state FILE           keep a JSON dump of the radio's state in FILE\n"
    "  --full-replies         answer with the reply lengths the programs ask for\n"
    "                         (26 after ACLR, 86 after VFO to memory) instead of\n"
    "                         those of the radio's CAT documentation (5 and 68)\n"
    "  --no-answer            swallow every command and send nothing\n"
    "  --no-reply             echo and act, but send no status bytes\n"
    "  --wrong-echo-every N   change one echo byte of every Nth command\n"
    "  --short-reply N        send N status bytes fewer than the reply length\n"
    "  --extra-bytes N        send N bytes more after each reply\n"
    "  --garbage              send a few random bytes after each reply\n"
    "  --doubled-echo CMD[:N] echo the command CMD (CATON, MEMCH, ...) twice, the\n"
    "                         first N times it comes or every time\n"
    "  --corrupt-echo CMD[:N] change one echo byte of CMD and drop the command,\n"
    "                         the first N times it comes or every time\n"
    "  --byte-time MS         send each byte MS ms after the last (a slow radio)\n"
    "  --non-bcd-memory N     memory N's frequency reads 8C 10 00 00 until written\n"
    "  --help                 show this text\n"
    "  --version              show the version\n";

struct Options {
  std::string link;
  std::string state;
  rig::sim::Faults faults;
  rig::sim::ReplyLengths lengths = rig::sim::ReplyLengths::Manual;
};

[[noreturn]] void usage_error(const std::string& what) {
  std::fprintf(stderr, "radiosim: %s\n(radiosim --help lists the options)\n", what.c_str());
  std::exit(exitcode::USAGE);
}

// The fault options of a radio that misbehaves on one command or is slow:
// "CATOFF", "CATOFF:1"; a time in milliseconds such as "12" or "2.5".
rig::sim::EchoFault echo_fault_arg(const char* opt, const std::string& text) {
  rig::sim::EchoFault f;
  const auto colon = text.find(':');
  f.command = text.substr(0, colon);
  if (f.command.empty())
    usage_error(std::string("--") + opt + " needs a command name, not '" + text + "'");
  if (colon != std::string::npos) {
    char* end = nullptr;
    const char* n = text.c_str() + colon + 1;
    errno = 0;
    const long v = std::strtol(n, &end, 10);
    if (errno || end == n || *end || v < 1 || v > 1000000)
      usage_error(std::string("--") + opt + " needs CMD or CMD:N with N of 1 or more, not '" +
                  text + "'");
    f.times = static_cast<int>(v);
  }
  return f;
}

rig::platform::Duration ms_arg(const char* opt, const char* text) {
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text, &end);
  if (errno || end == text || *end || !(v >= 0) || v > 10000)
    usage_error(std::string("--") + opt + " needs milliseconds from 0 to 10000, not '" + text +
                "'");
  return rig::platform::Duration{static_cast<std::int64_t>(v * 1000)};
}

int count_arg(const char* opt, const char* text) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (errno || end == text || *end || v < 0 || v > 1000000)
    usage_error(std::string("--") + opt + " needs a whole number of 0 or more, not '" + text + "'");
  return static_cast<int>(v);
}

Options parse(int argc, char** argv) {
  enum {
    LINK = 1,
    STATE,
    FULL_REPLIES,
    NO_ANSWER,
    NO_REPLY,
    WRONG_ECHO,
    SHORT_REPLY,
    EXTRA,
    GARBAGE,
    DOUBLED_ECHO,
    CORRUPT_ECHO,
    BYTE_TIME,
    NON_BCD,
    HELP,
    VERSION
  };
  static const option longopts[] = {
      {"link", required_argument, nullptr, LINK},
      {"state", required_argument, nullptr, STATE},
      {"full-replies", no_argument, nullptr, FULL_REPLIES},
      {"no-answer", no_argument, nullptr, NO_ANSWER},
      {"no-reply", no_argument, nullptr, NO_REPLY},
      {"wrong-echo-every", required_argument, nullptr, WRONG_ECHO},
      {"short-reply", required_argument, nullptr, SHORT_REPLY},
      {"extra-bytes", required_argument, nullptr, EXTRA},
      {"garbage", no_argument, nullptr, GARBAGE},
      {"doubled-echo", required_argument, nullptr, DOUBLED_ECHO},
      {"corrupt-echo", required_argument, nullptr, CORRUPT_ECHO},
      {"byte-time", required_argument, nullptr, BYTE_TIME},
      {"non-bcd-memory", required_argument, nullptr, NON_BCD},
      {"help", no_argument, nullptr, HELP},
      {"version", no_argument, nullptr, VERSION},
      {nullptr, 0, nullptr, 0},
  };
  Options o;
  opterr = 0;
  int c;
  // Options anywhere, as GNU programs take them; "--" ends them.
  while ((c = getopt_long(argc, argv, ":", longopts, nullptr)) != -1) {
    switch (c) {
      case LINK:
        o.link = optarg;
        break;
      case STATE:
        o.state = optarg;
        break;
      case FULL_REPLIES:
        o.lengths = rig::sim::ReplyLengths::AsAsked;
        break;
      case NO_ANSWER:
        o.faults.no_answer = true;
        break;
      case NO_REPLY:
        o.faults.no_reply = true;
        break;
      case WRONG_ECHO:
        o.faults.wrong_echo_every = count_arg("wrong-echo-every", optarg);
        break;
      case SHORT_REPLY:
        o.faults.short_reply = count_arg("short-reply", optarg);
        break;
      case EXTRA:
        o.faults.extra_bytes = count_arg("extra-bytes", optarg);
        break;
      case GARBAGE:
        o.faults.garbage = true;
        break;
      case DOUBLED_ECHO:
        o.faults.doubled_echo = echo_fault_arg("doubled-echo", optarg);
        break;
      case CORRUPT_ECHO:
        o.faults.corrupt_echo = echo_fault_arg("corrupt-echo", optarg);
        break;
      case BYTE_TIME:
        o.faults.byte_time = ms_arg("byte-time", optarg);
        break;
      case NON_BCD:
        o.faults.non_bcd_memory = count_arg("non-bcd-memory", optarg);
        if (o.faults.non_bcd_memory > 9) usage_error("--non-bcd-memory needs a memory of 0 to 9");
        break;
      case HELP:
        std::fputs(kUsage, stdout);
        std::exit(exitcode::OK);
      case VERSION:
        std::printf("radiosim %s\n", RIG_VERSION);
        std::exit(exitcode::OK);
      case ':':
        usage_error(std::string(argv[optind - 1]) + " needs a value");
      default:
        usage_error(std::string("unknown option '") + argv[optind - 1] + "'");
    }
  }
  if (optind < argc) usage_error(std::string("unexpected argument '") + argv[optind] + "'");
  return o;
}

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

int run(const Options& opt) {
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
      std::fprintf(stderr, "radiosim: %s\n", e.what());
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
  const Options opt = parse(argc, argv);
  // Whoever reads our output may go away first; that is no reason to die.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    return run(opt);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "radiosim: %s\n", e.what());
    return exitcode::SOFTWARE;
  }
}
