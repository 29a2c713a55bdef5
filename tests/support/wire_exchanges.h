// The CAT exchanges a program made, as the in-memory wire has them from the
// exchange itself: each command and how many status bytes it asked for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/memory_wire.h"

namespace rig::testing {

// asked is -1 when the command got no acknowledgement (no echo, a wrong
// one); short_reply when fewer status bytes came than it asked for.
struct WireExchange {
  std::vector<std::uint8_t> frame;
  int asked = -1;
  bool short_reply = false;
};

std::vector<WireExchange> wire_exchanges(const platform::MemoryWire& wire);

// "00 00 00 00 02"
std::string hex(const std::vector<std::uint8_t>& bytes);

}  // namespace rig::testing
