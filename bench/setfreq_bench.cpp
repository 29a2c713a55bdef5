// setfreq_bench: setting a frequency, timed on the real line. rigdesk as
// built runs on a pseudo-terminal against the radio simulator on another;
// for each trial the set-frequency screen is opened, an entry typed, and the
// wall time from the Enter key to the last byte of its last exchange (VFO A
// select, frequency set, then the menu's CAT off) is set beside the sum of
// the fixed pauses of those exchanges. Then, when Hamlib's rigctld is
// installed, the same radio is tuned through it (model 1009, the FT-767GX
// backend) and the time from a set-frequency request to its reply and to the
// last byte on the line is measured, with the commands it sent.
//
// usage: setfreq_bench RIGDESK [TRIALS] [RIGCTLD]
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
#include <map>
#include <string>
#include <vector>

#include "bench_util.h"
#include "controller/builtin_radio.h"
#include "platform/event_loop.h"
#include "sim/radio_state.h"
#include "terminal_child.h"

using rig::bench::exchange_budget;
using rig::bench::free_port;
using rig::bench::Stats;
using rig::platform::EventLoop;
using rig::platform::Instant;
using rig::platform::ms;
using rig::platform::to_ms;

namespace {

// Every byte on the line, as the radio's end saw it.
struct LineLog {
  std::vector<Instant> at;
  void attach(EventLoop& loop, rig::controller::BuiltInRadio& radio) {
    radio.on_byte([this, &loop](std::uint8_t) { at.push_back(loop.now()); });
    radio.on_sent([this, &loop](std::uint8_t) { at.push_back(loop.now()); });
  }
  // The last byte at or after `from`.
  Instant last_after(Instant from) const {
    Instant last = from;
    for (Instant t : at)
      if (t >= from) last = std::max(last, t);
    return last;
  }
  std::optional<Instant> first_after(Instant from) const {
    for (Instant t : at)
      if (t >= from) return t;
    return std::nullopt;
  }
};

// The entries typed, and the frequencies (10 Hz) they set.
struct Entry {
  const char* typed;
  std::uint32_t units;
};
constexpr Entry kEntries[] = {
    {"145.03075", 14503075}, {"14.2", 1420000}, {"7.0405", 704050}, {"28.49999", 2849999}};

int bench_rigdesk(EventLoop& loop, const std::string& rigdesk, int trials) {
  rig::controller::BuiltInRadio radio(loop);
  LineLog line;
  line.attach(loop, radio);
  rig::bench::TerminalChild desk(loop, {rigdesk, "--quiet", "--port", radio.port_path()});
  if (!desk.wait_for("Choice", ms(10000))) {
    std::fprintf(stderr, "setfreq_bench: no menu within 10 s\n");
    return 1;
  }
  loop.pause(ms(1500));

  Stats to_last_byte, to_menu, reaction;
  double budget = 0;
  std::map<std::string, int> sent;
  int wrong = 0;
  for (int i = 0; i < trials; ++i) {
    const Entry& e = kEntries[static_cast<std::size_t>(i) % std::size(kEntries)];
    desk.clear_tail();
    desk.send("2");
    if (!desk.wait_for("Enter desired frequency.", ms(3000))) {
      std::fprintf(stderr, "setfreq_bench: no set-frequency screen (trial %d)\n", i + 1);
      return 1;
    }
    loop.pause(ms(300));
    for (const char* c = e.typed; *c; ++c) {
      desk.send(std::string(1, *c));
      loop.pause(ms(20));
    }
    loop.pause(ms(300));
    const std::size_t applied_before = radio.radio().applied().size();
    desk.clear_tail();
    const Instant enter = loop.now();
    desk.send("\r");
    if (!desk.wait_for("Choice", ms(5000))) {
      std::fprintf(stderr, "setfreq_bench: the menu did not come back (trial %d)\n", i + 1);
      return 1;
    }
    const Instant menu = loop.now();
    loop.pause(ms(300));

    const auto& applied = radio.radio().applied();
    double b = 0;
    std::vector<std::string> names;
    for (std::size_t k = applied_before; k < applied.size(); ++k) {
      names.push_back(rig::sim::command_name(applied[k].frame));
      b += exchange_budget(applied[k].reply_len);
    }
    const std::vector<std::string> want{"VFOA", "SETFREQ", "CATOFF"};
    if (names != want || radio.radio().state().vfo_a.freq != e.units) ++wrong;
    for (const auto& n : names) ++sent[n];
    budget = b;
    to_last_byte.add(to_ms(line.last_after(enter) - enter));
    to_menu.add(to_ms(menu - enter));
    if (auto first = line.first_after(enter)) reaction.add(to_ms(*first - enter));
  }
  desk.send("\x1b[21~");  // F10
  const int code = desk.wait_exit(ms(8000));

  std::printf("rigdesk: set frequency from the Enter key, %d trials against the simulator\n",
              trials);
  std::printf("  exchanges after Enter:");
  for (const auto& [name, n] : sent) std::printf(" %s x%d", name.c_str(), n);
  std::printf("%s\n", wrong ? "  (NOT as expected in some trials)" : "");
  std::printf("  sum of their fixed pauses: %.1f ms\n", budget);
  std::printf(
      "  Enter to the last byte of the last exchange: %s; median / pauses = %.3f (goal <= 1.03)\n",
      to_last_byte.text().c_str(), to_last_byte.median() / budget);
  std::printf(
      "  Enter to the menu drawn again (the last pause ended): %s; median / pauses = %.3f\n",
      to_menu.text().c_str(), to_menu.median() / budget);
  std::printf("  Enter to the first CAT byte: %s\n", reaction.text().c_str());
  std::printf("  rigdesk %s\n", code == 0 ? "exited with 0" : "did not end cleanly on F10");
  return wrong == 0 && code == 0 ? 0 : 1;
}

int connect_to(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(s);
    return -1;
  }
  ::fcntl(s, F_SETFL, ::fcntl(s, F_GETFL) | O_NONBLOCK);
  return s;
}

int bench_rigctld(EventLoop& loop, const std::string& rigctld, int trials) {
  if (::access(rigctld.c_str(), X_OK) != 0) {
    std::printf("rigctld: %s not found (Debian package libhamlib-utils); not measured\n",
                rigctld.c_str());
    return 0;
  }
  rig::controller::BuiltInRadio radio(loop);
  LineLog line;
  line.attach(loop, radio);
  const int port = free_port();
  const std::string port_arg = std::to_string(port);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(rigctld.c_str(), "rigctld", "-m", "1009", "-r", radio.port_path().c_str(), "-s", "4800",
            "-T", "127.0.0.1", "-t", port_arg.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // rigctld reads the radio's state when it opens it, which takes a while.
  int sock = -1;
  const Instant started = loop.now();
  while (sock < 0 && loop.now() - started < ms(60000)) {
    sock = connect_to(port);
    if (sock < 0) loop.pause(ms(20));
  }
  const double open_ms = to_ms(loop.now() - started);
  if (sock < 0) {
    std::printf("rigctld: no connection within 60 s; not measured\n");
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    return 1;
  }
  std::string reply;
  const auto watch = loop.watch_fd(sock, [&] {
    char buf[512];
    for (;;) {
      const ssize_t n = ::read(sock, buf, sizeof buf);
      if (n > 0) {
        reply.append(buf, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      return;
    }
  });
  // Let its start-up traffic end before the first request.
  loop.pause(ms(2000));

  Stats to_reply, to_last_byte;
  std::map<std::string, int> sent;
  int wrong = 0;
  for (int i = 0; i < trials; ++i) {
    const Entry& e = kEntries[static_cast<std::size_t>(i) % std::size(kEntries)];
    const std::size_t applied_before = radio.radio().applied().size();
    reply.clear();
    const std::string request = "F " + std::to_string(e.units * 10ull) + "\n";
    const Instant t0 = loop.now();
    if (::write(sock, request.data(), request.size()) < 0) std::perror("write");
    if (!loop.wait_until([&] { return reply.find('\n') != std::string::npos; }, ms(20000))) {
      std::printf("rigctld: no reply to %s", request.c_str());
      ++wrong;
      break;
    }
    to_reply.add(to_ms(loop.now() - t0));
    loop.pause(ms(1500));  // anything it sends after replying
    to_last_byte.add(to_ms(line.last_after(t0) - t0));
    const auto& applied = radio.radio().applied();
    for (std::size_t k = applied_before; k < applied.size(); ++k)
      ++sent[rig::sim::command_name(applied[k].frame)];
    if (reply.rfind("RPRT 0", 0) != 0 || radio.radio().state().operating().freq != e.units) ++wrong;
  }
  loop.unwatch(watch);
  ::close(sock);
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);

  std::printf("rigctld (Hamlib, model 1009): set frequency over TCP, same simulator\n");
  std::printf("  opening the radio at start: %.0f ms\n", open_ms);
  std::printf("  exchanges per request:");
  for (const auto& [name, n] : sent)
    std::printf(" %s x%.1f", name.c_str(), static_cast<double>(n) / std::max(1, trials));
  std::printf("%s\n", wrong ? "  (some requests failed or tuned wrongly)" : "");
  std::printf("  request to reply: %s\n", to_reply.text().c_str());
  std::printf("  request to the last byte on the line: %s\n", to_last_byte.text().c_str());
  return wrong == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: setfreq_bench RIGDESK [TRIALS] [RIGCTLD]\n");
    return 64;
  }
  const int trials = argc > 2 ? std::max(1, std::atoi(argv[2])) : 8;
  const std::string rigctld = argc > 3 ? argv[3] : "/usr/bin/rigctld";
  EventLoop loop;
  const int a = bench_rigdesk(loop, argv[1], trials);
  std::printf("\n");
  const int b = bench_rigctld(loop, rigctld, trials);
  return a != 0 ? a : b;
}
