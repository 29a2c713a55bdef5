// pause_bench: the pauses of each kind of CAT exchange on the real event loop,
// with no line attached: how far the loop overshoots its fixed pause budgets.
// The same pattern memfill keeps: 5 x 10 ms, 15 x 3 ms, 5 x 10 ms, N x 3 ms.
//
// usage: pause_bench [ROUNDS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench_util.h"
#include "platform/event_loop.h"

using rig::platform::Duration;
using rig::platform::EventLoop;
using rig::platform::ms;
using rig::platform::to_ms;

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  EventLoop loop;
  std::printf("%-6s %6s %9s %9s %9s %9s %16s %16s\n", "reply", "rounds", "budget", "mean", "min",
              "max", "shortest 10 ms", "shortest N x 3");
  bool early = false;
  for (int n : {5, 8, 26, 86}) {
    double sum = 0, lo = 1e300, hi = 0, short10 = 1e300, short_n = 1e300;
    for (int r = 0; r < rounds; ++r) {
      const auto t0 = loop.now();
      auto timed = [&](Duration d, double& shortest) {
        const auto a = loop.now();
        loop.pause(d);
        shortest = std::min(shortest, to_ms(loop.now() - a));
      };
      double unused = 1e300;
      for (int i = 0; i < 5; ++i) timed(ms(10), short10);
      timed(ms(45), unused);
      for (int i = 0; i < 5; ++i) timed(ms(10), short10);
      timed(ms(3 * n), short_n);
      const double took = to_ms(loop.now() - t0);
      sum += took;
      lo = std::min(lo, took);
      hi = std::max(hi, took);
    }
    const double budget = rig::bench::exchange_budget(n);
    early |= short10 < 10.0 || short_n < 3.0 * n;
    std::printf("%-6d %6d %9.3f %9.3f %9.3f %9.3f %16.3f %16.3f   ratio %.4f\n", n, rounds, budget,
                sum / rounds, lo, hi, short10, short_n, sum / rounds / budget);
  }
  std::printf("%s\n", early ? "FAIL: a pause ended early" : "no pause ended early");
  return early ? 1 : 0;
}
