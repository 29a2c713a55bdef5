/*
 * Turns collected timings into a one-line summary, and gets a loopback port number from the kernel
 * through a short-lived socket.
 */
#include "bench_util.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace rig::bench {

double Stats::median() const {
  std::vector<double> s = v;
  std::sort(s.begin(), s.end());
  // With an even count this is the upper middle, not an average: 1, 2, 3, 4 gives index 2, so 3.
  return s.empty() ? 0 : s[s.size() / 2];
}

std::string Stats::text() const {
  // Must come first: on an empty vector both iterators below would be end(), which cannot be
  // dereferenced.
  if (v.empty()) return "no samples";
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  char buf[160];
  std::snprintf(buf, sizeof buf, "min %.1f, median %.1f, max %.1f ms (%zu trials)", *lo, median(),
                *hi, v.size());
  return buf;
}

int free_port() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so sin_port stays 0 and bind picks an unused port, which getsockname then reads back.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return ntohs(a.sin_port);
}

}  // namespace rig::bench
