/*
 * Reads the exchanges back from the wire log on each call, whole or as hex command strings.
 */
#include "station.h"

namespace rig::screens::testing {

std::vector<WireExchange> Station::exchanges() const {
  return wire_exchanges(wire);
}

std::vector<std::string> Station::commands() const {
  std::vector<std::string> out;
  for (const auto& x : exchanges()) out.push_back(hex(x.frame));
  return out;
}

}  // namespace rig::screens::testing
