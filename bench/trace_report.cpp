// trace_report: reads a --trace file of a real run and sets the measured
// times of the exchanges and of their pauses beside the fixed budgets the line
// is timed by. Part of the memfill benchmark (memfill_bench.sh). A reply the
// trace marks as shorter than asked ("[short reply, 68 of 86 bytes]") counts
// against the budget of the length asked for.
//
// usage: trace_report TRACE [WALL_MS]
//   WALL_MS: the measured wall time of the whole run, to compare with the sum
//   of the budgets of all its exchanges.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench_util.h"

using rig::bench::exchange_budget;

namespace {

struct Byte {
  double ms;
  bool sent;
};

struct Exchange {
  std::vector<Byte> bytes;
  std::vector<double> sent;
  int received = 0;
  int asked = 0;  // status bytes asked for, when the trace marks a short reply
  double start() const { return bytes.front().ms; }
  // Status bytes asked for: those received, or what the short-reply mark says.
  int reply_asked() const { return asked ? asked : received - 5; }
};

struct Stats {
  int count = 0;
  double min = 1e300, max = 0, sum = 0;
  void add(double v) {
    ++count;
    min = std::min(min, v);
    max = std::max(max, v);
    sum += v;
  }
  double mean() const { return count ? sum / count : 0; }
};

std::vector<Exchange> read_trace(const char* path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "trace_report: cannot read " << path << "\n";
    std::exit(66);
  }
  std::vector<Exchange> out;
  std::string line;
  while (std::getline(in, line)) {
    Exchange ex;
    std::istringstream tokens(line);
    std::string tok;
    while (tokens >> tok) {
      // "[short reply, 68 of 86 bytes]": the 86 is what the pause was for.
      if (tok == "of" && tokens >> tok) {
        ex.asked = std::stoi(tok);
        continue;
      }
      auto dir = tok.find_first_of("<>");
      if (dir == std::string::npos) continue;
      Byte b{std::stod(tok.substr(0, dir)), tok[dir] == '>'};
      ex.bytes.push_back(b);
      if (b.sent)
        ex.sent.push_back(b.ms);
      else
        ++ex.received;
    }
    if (!ex.bytes.empty()) out.push_back(std::move(ex));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: trace_report TRACE [WALL_MS]\n";
    return 64;
  }
  const auto ex = read_trace(argv[1]);
  if (ex.empty()) {
    std::cerr << "trace_report: no exchange in " << argv[1] << "\n";
    return 65;
  }

  // A complete exchange sends ten bytes and receives the echo and N bytes.
  // Its length is measured to the first byte of the next exchange, which the
  // program sends as soon as its last pause is over; so the last exchange of
  // the run has no measured length.
  using Key = std::pair<int, std::string>;  // length asked, and how it is shown
  std::map<Key, Stats> by_len;
  Stats after_byte;                 // 10 ms after each byte, within a frame
  Stats echo_wait;                  // 10 ms + 15 x 3 ms after the command
  std::map<Key, Stats> reply_wait;  // 10 ms + N x 3 ms after the acknowledgement
  double budget_all = 0;
  int incomplete = 0;
  for (std::size_t i = 0; i < ex.size(); ++i) {
    const Exchange& e = ex[i];
    if (e.sent.size() != 10 || e.received < 6) {
      ++incomplete;
      continue;
    }
    // Keyed by the length asked for; a shorter answer is keyed apart, as
    // "68/86", since it costs the exchange's quiet gap more.
    const int n = e.reply_asked();
    const std::string key =
        e.asked ? std::to_string(e.received - 5) + "/" + std::to_string(n) : std::to_string(n);
    budget_all += exchange_budget(n);
    for (int k = 1; k < 10; ++k) {
      const double gap = e.sent[k] - e.sent[k - 1];
      if (k == 5)
        echo_wait.add(gap);
      else
        after_byte.add(gap);
    }
    if (i + 1 < ex.size()) {
      by_len[{n, key}].add(ex[i + 1].start() - e.start());
      reply_wait[{n, key}].add(ex[i + 1].start() - e.sent[9]);
    }
  }

  std::printf("exchanges: %zu (%d incomplete, left out)\n", ex.size(), incomplete);
  if (argc > 2) {
    const double wall = std::stod(argv[2]);
    std::printf("whole load: %.1f ms wall, budget %.1f ms (sum of exchange budgets), ratio %.4f\n",
                wall, budget_all, wall / budget_all);
  }
  const double span = ex.back().start() - ex.front().start();
  const double span_budget =
      budget_all - (ex.back().sent.size() == 10 ? exchange_budget(ex.back().received - 5) : 0);
  std::printf("trace span, first byte to last exchange: %.1f ms, budget %.1f ms, ratio %.4f\n\n",
              span, span_budget, span / span_budget);

  std::printf("%-8s %6s %9s %9s %9s %9s %8s\n", "reply", "count", "budget", "mean", "min", "max",
              "ratio");
  for (const auto& [k, s] : by_len)
    std::printf("%-8s %6d %9.3f %9.3f %9.3f %9.3f %8.4f\n", k.second.c_str(), s.count,
                exchange_budget(k.first), s.mean(), s.min, s.max,
                s.mean() / exchange_budget(k.first));

  bool short_pause = false;
  std::printf("\n%-28s %6s %9s %9s %9s %9s\n", "pause", "count", "budget", "shortest", "mean",
              "longest");
  auto row = [&](const std::string& name, const Stats& s, double budget) {
    const bool short_one = s.count && s.min < budget;
    short_pause |= short_one;
    std::printf("%-28s %6d %9.3f %9.3f %9.3f %9.3f%s\n", name.c_str(), s.count, budget, s.min,
                s.mean(), s.max, short_one ? "  SHORTER THAN BUDGET" : "");
  };
  row("10 ms after a byte", after_byte, 10.0);
  row("10 ms + 15 x 3 ms (echo)", echo_wait, 55.0);
  for (const auto& [k, s] : reply_wait)
    row("10 ms + " + std::to_string(k.first) + " x 3 ms (reply " + k.second + ")", s,
        10.0 + 3.0 * k.first);
  std::printf("\n%s\n", short_pause ? "FAIL: a pause was shorter than its budget"
                                    : "no pause shorter than its budget");
  return short_pause ? 1 : 0;
}
