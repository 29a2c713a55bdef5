// The CAT exchanges a program made, read back from an in-memory wire's log:
// each command and how many status bytes the program waited for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/memory_wire.h"

namespace rig::testing {

// asked comes from the pause after the acknowledgement (10 ms + 3 ms per
// byte) up to the next command; -1 when the command got no acknowledgement
// or what followed cannot be such a pause. Only an exchange followed at once
// by the next command tells its length for certain. A reply shorter than
// asked that had to be waited for adds a quiet gap (10 or 32 ms) to the
// pause, which no pause of whole 3 ms bytes can be: short_reply says so.
struct WireExchange {
  std::vector<std::uint8_t> frame;
  int asked = -1;
  bool short_reply = false;
};

std::vector<WireExchange> wire_exchanges(const std::vector<platform::WireByte>& log);

// "00 00 00 00 02"
std::string hex(const std::vector<std::uint8_t>& bytes);

}  // namespace rig::testing
