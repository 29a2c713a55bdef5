// Small pieces the benchmarks share: a set of timings with its median, and a
// free TCP port on the loopback for a server under test.
#pragma once

#include <string>
#include <vector>

namespace rig::bench {

struct Stats {
  std::vector<double> v;  // milliseconds
  void add(double x) { v.push_back(x); }
  double median() const;
  // "min 1.0, median 2.0, max 3.0 ms (3 trials)", or "no samples".
  std::string text() const;
};

// A port nothing listens on at the moment of asking.
int free_port();

// The fixed pauses of one exchange with an n-byte reply, in ms: 10 ms after
// each of the five command and five acknowledgement bytes, 3 ms for each of
// the 15 echo bytes waited for and for each reply byte.
constexpr double exchange_budget(int n) {
  return 100.0 + 45.0 + 3.0 * n;
}

}  // namespace rig::bench
