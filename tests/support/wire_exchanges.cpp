/*
 * Turns the in-memory wire's exchange log into plain records, and bytes into spaced hex text.
 */
#include "support/wire_exchanges.h"

#include <cstdio>

namespace rig::testing {

std::string hex(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  for (std::uint8_t b : bytes) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", b);
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

std::vector<WireExchange> wire_exchanges(const platform::MemoryWire& wire) {
  std::vector<WireExchange> out;
  for (const auto& r : wire.exchanges()) {
    WireExchange x;
    x.frame.assign(r.frame.begin(), r.frame.end());
    // A negative count means no acknowledgement, so asked keeps its -1 and short_reply stays
    // false.
    if (r.arrived >= 0) {
      x.asked = r.asked;
      x.short_reply = r.arrived < r.asked;
    }
    out.push_back(x);
  }
  return out;
}

}  // namespace rig::testing
