// rigdesk_bench: rigdesk as built, on a pseudo-terminal of 80 x 25 that this
// program reads as the terminal would, against the radio simulator on a
// second pseudo-terminal. Measures, with the menu idle and the clock running:
// the CPU rigdesk uses and how often it wakes (each of its threads' time on a
// processor and context switches, from /proc: a thread that wakes goes back
// to sleep with a switch), the bytes it writes to the terminal per second
// beside what the clock's changed cells need; then the time from a key press
// on the terminal to the first CAT byte on the line.
//
// usage: rigdesk_bench RIGDESK [IDLE_SECONDS] [KEY_TRIALS]
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "clock/clock_texts.h"
#include "clock/time_of_day.h"
#include "controller/builtin_radio.h"
#include "platform/event_loop.h"
#include "terminal_child.h"

using rig::platform::Duration;
using rig::platform::EventLoop;
using rig::platform::Instant;
using rig::platform::ms;
using rig::platform::to_ms;

namespace {

// utime + stime of a process, in clock ticks.
long cpu_ticks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = all.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(all.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  // Fields after the name start at 3 (state); utime is 14, stime 15.
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

// What a process has used so far, summed over its threads: time on a
// processor (schedstat, in ns; utime + stime in clock ticks where the kernel
// keeps no schedstat) and context switches.
struct Usage {
  double cpu_s = 0;
  long switches = 0;
};

Usage usage(pid_t pid) {
  Usage u;
  bool schedstat = false;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code ec;
  for (const auto& t : std::filesystem::directory_iterator(tasks, ec)) {
    std::ifstream stat(t.path() / "schedstat");
    long long ns = 0;
    if (stat >> ns) {
      u.cpu_s += static_cast<double>(ns) / 1e9;
      schedstat = true;
    }
    std::ifstream status(t.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.starts_with("voluntary_ctxt_switches:") ||
          line.starts_with("nonvoluntary_ctxt_switches:"))
        u.switches += std::stol(line.substr(line.find(':') + 1));
    }
  }
  if (!schedstat)
    u.cpu_s = static_cast<double>(cpu_ticks(pid)) / static_cast<double>(sysconf(_SC_CLK_TCK));
  return u;
}

// The least a terminal needs for the clock over `seconds`: for each run of
// changed cells a cursor move, the characters and (with `sgr`) one attribute
// change to white on blue, then the cursor back to the menu's prompt.
long clock_bytes(double from_second, int seconds, bool sgr) {
  auto texts = [](double s) {
    auto t = rig::clock::clock_texts(rig::clock::ticks_since_midnight(std::fmod(s, 86400.0)), 5,
                                     " EST ");
    return std::vector<std::string>{t.TIMELOC, t.TIMEUTC};
  };
  const std::string move_to_prompt = "\x1b[21;22H";
  const std::string white_on_blue = "\x1b[1;37;44m";
  long bytes = 0;
  for (int k = 0; k < seconds; ++k) {
    const auto a = texts(std::floor(from_second) + k), b = texts(std::floor(from_second) + k + 1);
    bool changed = false;
    for (int row = 0; row < 2; ++row) {
      const std::string& x = a[static_cast<std::size_t>(row)];
      const std::string& y = b[static_cast<std::size_t>(row)];
      for (std::size_t c = 0; c < std::min(x.size(), y.size());) {
        if (x[c] == y[c]) {
          ++c;
          continue;
        }
        std::size_t e = c;
        while (e < x.size() && e < y.size() && x[e] != y[e]) ++e;
        const std::string move =
            "\x1b[" + std::to_string(row + 2) + ";" + std::to_string(65 + c) + "H";
        bytes += static_cast<long>(move.size() + (e - c) + (sgr ? white_on_blue.size() : 0));
        changed = true;
        c = e;
      }
    }
    if (changed) bytes += static_cast<long>(move_to_prompt.size());
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: rigdesk_bench RIGDESK [IDLE_SECONDS] [KEY_TRIALS]\n");
    return 64;
  }
  const std::string rigdesk = argv[1];
  const int idle_s = argc > 2 ? std::max(1, std::atoi(argv[2])) : 12;
  const int trials = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;

  EventLoop loop;
  rig::controller::BuiltInRadio radio(loop);
  rig::bench::TerminalChild desk(loop, {rigdesk, "--quiet", "--port", radio.port_path()});
  const pid_t pid = desk.pid();

  long cat_bytes = 0;
  std::optional<Instant> first_cat_byte;
  radio.on_byte([&](std::uint8_t) {
    ++cat_bytes;
    if (!first_cat_byte) first_cat_byte = loop.now();
  });
  auto send_key = [&](const std::string& k) { desk.send(k); };

  if (!desk.wait_for("Choice", ms(10000))) {
    std::fprintf(stderr, "rigdesk_bench: no menu within 10 s\n");
    return 1;
  }
  loop.pause(ms(2500));  // the start-up drawing and the first clock updates are over

  // Idle in the menu.
  const Usage used0 = usage(pid);
  const long bytes0 = desk.bytes();
  const Instant t0 = loop.now();
  const double second0 = rig::clock::SystemTimeOfDay().seconds_since_midnight();
  loop.pause(std::chrono::seconds(idle_s));
  const Instant t1 = loop.now();
  const Usage used1 = usage(pid);
  const long bytes1 = desk.bytes();
  const double secs = to_ms(t1 - t0) / 1000.0;
  const double cpu_s = used1.cpu_s - used0.cpu_s;
  const long wakes = used1.switches - used0.switches;
  const int whole = static_cast<int>(std::lround(secs));
  const long need = clock_bytes(second0, whole, false);
  const long need_sgr = clock_bytes(second0, whole, true);

  // Key press to first CAT byte: "+" in the menu turns CAT on first.
  std::vector<double> latency;
  for (int i = 0; i < trials; ++i) {
    const long before = cat_bytes;
    first_cat_byte.reset();
    const Instant pressed = loop.now();
    send_key("+");
    if (!loop.wait_until([&] { return first_cat_byte.has_value(); }, ms(2000))) {
      std::fprintf(stderr, "rigdesk_bench: no CAT byte after key %d\n", i + 1);
      break;
    }
    latency.push_back(to_ms(*first_cat_byte - pressed));
    // CAT on, the step, CAT off: 30 bytes out; then the menu is back.
    loop.wait_until([&] { return cat_bytes >= before + 30; }, ms(3000));
    loop.pause(ms(700));
  }

  send_key("\x1b[21~");  // F10
  const int code = desk.wait_exit(ms(8000));

  std::printf("rigdesk idle in the main menu for %.1f s (clock running):\n", secs);
  std::printf("  CPU: %.4f s = %.4f%% of one core (goal <= 0.05%%)\n", cpu_s, 100.0 * cpu_s / secs);
  std::printf("  wake-ups: %ld = %.2f a second (goal <= 2)\n", wakes,
              static_cast<double>(wakes) / secs);
  std::printf("  terminal output: %ld bytes = %.1f bytes/s\n", bytes1 - bytes0,
              static_cast<double>(bytes1 - bytes0) / secs);
  auto ratio = [&](long n) {
    return n > 0 ? static_cast<double>(bytes1 - bytes0) / static_cast<double>(n) : 0.0;
  };
  std::printf(
      "  the clock's changed cells and cursor moves: %ld bytes = %.1f bytes/s; "
      "ratio %.2f (goal <= 2)\n",
      need, static_cast<double>(need) / secs, ratio(need));
  std::printf("  the same with one colour change per run: %ld bytes = %.1f bytes/s; ratio %.2f\n",
              need_sgr, static_cast<double>(need_sgr) / secs, ratio(need_sgr));
  if (!latency.empty()) {
    std::sort(latency.begin(), latency.end());
    double sum = 0;
    for (double v : latency) sum += v;
    std::printf(
        "key press to first CAT byte over %zu presses: min %.3f ms, median %.3f ms, "
        "mean %.3f ms, max %.3f ms (goal < 5 ms)\n",
        latency.size(), latency.front(), latency[latency.size() / 2],
        sum / static_cast<double>(latency.size()), latency.back());
  }
  std::printf("rigdesk %s\n",
              code >= 0 ? ("exited with " + std::to_string(code)).c_str() : "did not end on F10");
  return code == 0 ? 0 : 1;
}
