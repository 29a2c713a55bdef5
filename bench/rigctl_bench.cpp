// rigctl_bench: rigdesk --listen beside Hamlib's rigctld with its own backend
// for this radio (model 1009), each on a radiosim of its own, in one run. A
// client on a TCP connection times, as wall time from the request to its last
// answer line:
//   - a poll (f, m, v, s, t, each sent when the one before is answered) right
//     after a set, while a status record less than a second old is at hand,
//     and after the line has been idle for two seconds;
//   - a set_freq;
//   - a logger's QSY: set_freq, set_mode and set_split_freq sent at once;
//   - (rigdesk only) the poll while the operator is in the status screen.
// The answers are checked (each set reads back, no error number), and
// rigdesk's figures are set beside the goals: a fresh poll and a poll in a
// screen within 50 ms, an idle poll in at most 0.65, a set_freq in at most
// 0.55 and the QSY in at most 0.45 of rigctld's time.
//
// usage: rigctl_bench RADIOSIM RIGDESK [TRIALS] [RIGCTLD]
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench_util.h"
#include "platform/event_loop.h"
#include "terminal_child.h"

using rig::bench::free_port;
using rig::bench::Stats;
using rig::platform::EventLoop;
using rig::platform::Instant;
using rig::platform::ms;
using rig::platform::to_ms;

namespace {

// radiosim as a process of its own; its first line of output is the path of
// its pseudo-terminal.
class Radiosim {
 public:
  explicit Radiosim(const std::string& bin) {
    int out[2];
    if (::pipe(out) != 0) std::exit(70);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 2);
      ::close(out[0]);
      ::execl(bin.c_str(), "radiosim", static_cast<char*>(nullptr));
      _exit(127);
    }
    ::close(out[1]);
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') path_ += c;
    ::close(out[0]);
  }
  ~Radiosim() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  const std::string& path() const { return path_; }

 private:
  pid_t pid_ = -1;
  std::string path_;
};

// A client of the protocol on the event loop: one request at a time.
class Client {
 public:
  Client(EventLoop& loop, int port, rig::platform::Duration limit) : loop_(loop) {
    const Instant start = loop.now();
    while (fd_ < 0 && loop.now() - start < limit) {
      fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(static_cast<std::uint16_t>(port));
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd_);
        fd_ = -1;
        loop.pause(ms(50));
      }
    }
    if (fd_ < 0) return;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    watch_ = loop.watch_fd(fd_, [this] {
      char buf[4096];
      for (;;) {
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n > 0) {
          in_.append(buf, static_cast<std::size_t>(n));
          continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return;
      }
    });
  }
  ~Client() {
    if (watch_) loop_.unwatch(watch_);
    if (fd_ >= 0) ::close(fd_);
  }
  bool connected() const { return fd_ >= 0; }

  // Sends one line and waits for `lines` answer lines (or an "RPRT" line,
  // the end of an error). The answer lines, or none after 30 s.
  std::optional<std::vector<std::string>> ask(const std::string& line, std::size_t lines) {
    return send(line + "\n", lines, true);
  }
  // Sends the text as it is and waits for `lines` answer lines, whatever
  // they are.
  std::optional<std::vector<std::string>> ask_all(const std::string& text, std::size_t lines) {
    return send(text, lines, false);
  }

 private:
  std::optional<std::vector<std::string>> send(const std::string& out, std::size_t lines,
                                               bool error_ends) {
    in_.clear();
    if (::send(fd_, out.data(), out.size(), MSG_NOSIGNAL) < 0) return std::nullopt;
    std::vector<std::string> got;
    const bool done = loop_.wait_until(
        [&] {
          std::size_t nl;
          while ((nl = in_.find('\n')) != std::string::npos) {
            got.push_back(in_.substr(0, nl));
            in_.erase(0, nl + 1);
          }
          return got.size() >= lines ||
                 (error_ends && !got.empty() && got.back().rfind("RPRT", 0) == 0);
        },
        ms(30000));
    if (!done) return std::nullopt;
    return got;
  }

  EventLoop& loop_;
  int fd_ = -1;
  EventLoop::WatchId watch_ = 0;
  std::string in_;
};

struct Results {
  Stats poll_fresh, poll_idle, set_freq, qsy, poll_in_screen;
  int errors = 0;
  std::string failure;
};

constexpr std::uint64_t kFrequencies[] = {14074000, 7074000, 3573000, 21074000};

// A poll as loggers send it; false on a missing answer or an error number.
bool poll(EventLoop& loop, Client& c, Stats& into) {
  static const std::pair<const char*, std::size_t> kPoll[] = {
      {"f", 1}, {"m", 2}, {"v", 1}, {"s", 2}, {"t", 1}};
  const Instant t0 = loop.now();
  bool ok = true;
  for (const auto& [cmd, lines] : kPoll) {
    const auto a = c.ask(cmd, lines);
    if (!a || a->size() != lines || a->front().rfind("RPRT", 0) == 0) ok = false;
  }
  into.add(to_ms(loop.now() - t0));
  return ok;
}

// The operator's status screen: entered with "1", left with a key the menu
// then ignores ("z": outside its keys, so no CAT on/off cycle for it).
struct Screen {
  rig::bench::TerminalChild& desk;
  bool enter() {
    desk.clear_tail();
    desk.send("1");
    return desk.wait_for("Any key", ms(5000));
  }
  void leave() {
    desk.clear_tail();
    desk.send("z");
    desk.wait_for("Choice", ms(5000));
  }
};

Results measure(EventLoop& loop, Client& c, int trials, Screen* screen = nullptr) {
  Results r;
  for (int i = 0; i < trials; ++i) {
    const std::uint64_t hz = kFrequencies[static_cast<std::size_t>(i) % std::size(kFrequencies)];
    const Instant t0 = loop.now();
    const auto set = c.ask("F " + std::to_string(hz), 1);
    r.set_freq.add(to_ms(loop.now() - t0));
    if (!set || set->front() != "RPRT 0") ++r.errors;
    if (!poll(loop, c, r.poll_fresh)) ++r.errors;
    const auto f = c.ask("f", 1);
    if (!f || f->front() != std::to_string(hz)) ++r.errors;
    loop.pause(ms(2000));
    if (!poll(loop, c, r.poll_idle)) ++r.errors;

    // The QSY as a logger sends it: the three sets in one write.
    const std::uint64_t to = hz + 7000;
    const Instant q0 = loop.now();
    const auto qsy = c.ask_all(
        "F " + std::to_string(to) + "\nM USB 0\nI " + std::to_string(to + 1500) + "\n", 3);
    r.qsy.add(to_ms(loop.now() - q0));
    if (!qsy || *qsy != std::vector<std::string>(3, "RPRT 0")) ++r.errors;
    const auto back = c.ask("f", 1);
    if (!back || back->front() != std::to_string(to)) ++r.errors;

    if (screen) {
      if (!screen->enter()) {
        r.failure = "the status screen did not come up";
        return r;
      }
      loop.pause(ms(1500));  // the record grows old: no help from its age
      if (!poll(loop, c, r.poll_in_screen)) ++r.errors;
      screen->leave();
      loop.pause(ms(500));
    }
  }
  return r;
}

Results bench_rigdesk(EventLoop& loop, const std::string& radiosim, const std::string& rigdesk,
                      int trials) {
  Radiosim radio(radiosim);
  const int port = free_port();
  rig::bench::TerminalChild desk(
      loop, {rigdesk, "--quiet", "--port", radio.path(), "--listen", std::to_string(port)});
  Results r;
  if (!desk.wait_for("Choice", ms(10000))) {
    r.failure = "rigdesk showed no menu within 10 s";
    return r;
  }
  Client c(loop, port, ms(5000));
  if (!c.connected()) {
    r.failure = "no connection to rigdesk";
    return r;
  }
  loop.pause(ms(1500));
  Screen screen{desk};
  r = measure(loop, c, trials, &screen);
  desk.send("\x1b[21~");  // F10
  if (desk.wait_exit(ms(8000)) != 0) r.failure = "rigdesk did not end with 0 on F10";
  return r;
}

Results bench_rigctld(EventLoop& loop, const std::string& radiosim, const std::string& rigctld,
                      int trials) {
  Results r;
  if (::access(rigctld.c_str(), X_OK) != 0) {
    r.failure = rigctld + " not found (Debian package libhamlib-utils)";
    return r;
  }
  Radiosim radio(radiosim);
  const int port = free_port();
  const std::string port_arg = std::to_string(port);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(rigctld.c_str(), "rigctld", "-m", "1009", "-r", radio.path().c_str(), "-s", "4800",
            "-T", "127.0.0.1", "-t", port_arg.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  {
    // rigctld opens the radio (CAT on and off) before it listens.
    Client c(loop, port, ms(60000));
    if (!c.connected()) {
      r.failure = "no connection to rigctld within 60 s";
    } else {
      loop.pause(ms(1500));
      r = measure(loop, c, trials);
    }
  }
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  return r;
}

void report(const char* name, const Results& r) {
  std::printf("%s\n", name);
  if (!r.failure.empty()) {
    std::printf("  not measured: %s\n", r.failure.c_str());
    return;
  }
  std::printf("  poll f m v s t after a set (fresh record): %s\n", r.poll_fresh.text().c_str());
  std::printf("  poll f m v s t after 2 s idle:              %s\n", r.poll_idle.text().c_str());
  std::printf("  set_freq:                                   %s\n", r.set_freq.text().c_str());
  std::printf("  QSY: F, M, I sent at once:                  %s\n", r.qsy.text().c_str());
  if (!r.poll_in_screen.v.empty())
    std::printf("  poll f m v s t, operator in a screen:       %s\n",
                r.poll_in_screen.text().c_str());
  if (r.errors) std::printf("  %d answers were missing, wrong or an error number\n", r.errors);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: rigctl_bench RADIOSIM RIGDESK [TRIALS] [RIGCTLD]\n");
    return 64;
  }
  const int trials = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
  const std::string rigctld = argc > 4 ? argv[4] : "/usr/bin/rigctld";
  std::signal(SIGPIPE, SIG_IGN);
  EventLoop loop;

  const Results desk = bench_rigdesk(loop, argv[1], argv[2], trials);
  const Results hamlib = bench_rigctld(loop, argv[1], rigctld, trials);
  report("rigdesk --listen (the sets waiting carried out in one CAT on/off bracket)", desk);
  report("rigctld -m 1009 (Hamlib's FT-767GX backend)", hamlib);

  std::printf("goals (medians, wall time per request as the client sees it):\n");
  const double per_fresh = desk.poll_fresh.median() / 5;
  std::printf("  fresh poll within 50 ms: %.1f ms (%.1f ms a request) -> %s\n",
              desk.poll_fresh.median(), per_fresh,
              desk.poll_fresh.median() <= 50 ? "met" : "NOT met");
  std::printf("  poll in a screen within 50 ms: %.1f ms -> %s\n", desk.poll_in_screen.median(),
              desk.poll_in_screen.median() <= 50 ? "met" : "NOT met");
  bool met = desk.errors == 0 && desk.failure.empty() && desk.poll_fresh.median() <= 50 &&
             desk.poll_in_screen.median() <= 50;
  if (hamlib.failure.empty() && hamlib.poll_idle.median() > 0 && hamlib.set_freq.median() > 0 &&
      hamlib.qsy.median() > 0) {
    const double poll_ratio = desk.poll_idle.median() / hamlib.poll_idle.median();
    const double set_ratio = desk.set_freq.median() / hamlib.set_freq.median();
    std::printf("  idle poll at most 0.65 of rigctld's: %.3f -> %s\n", poll_ratio,
                poll_ratio <= 0.65 ? "met" : "NOT met");
    std::printf("  set_freq at most 0.55 of rigctld's:  %.3f -> %s\n", set_ratio,
                set_ratio <= 0.55 ? "met" : "NOT met");
    const double qsy_ratio = desk.qsy.median() / hamlib.qsy.median();
    std::printf("  QSY at most 0.45 of rigctld's:       %.3f -> %s\n", qsy_ratio,
                qsy_ratio <= 0.45 ? "met" : "NOT met");
    met = met && poll_ratio <= 0.65 && set_ratio <= 0.55 && qsy_ratio <= 0.45;
  } else {
    std::printf("  against rigctld: not measured\n");
  }
  return met ? 0 : 1;
}
