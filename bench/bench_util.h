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

}  // namespace rig::bench
