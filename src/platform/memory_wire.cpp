#include "platform/memory_wire.h"

namespace rig::platform {

void MemoryWire::send(std::uint8_t byte) {
  if (lost_) return;
  log_.push_back({sched_.now(), true, byte});
  if (peer_) peer_(byte);
}

void MemoryWire::deliver(std::uint8_t byte) {
  if (lost_) return;
  log_.push_back({sched_.now(), false, byte});
  if (sink_) sink_(byte);
}

std::vector<std::uint8_t> MemoryWire::sent() const {
  std::vector<std::uint8_t> out;
  for (const auto& b : log_)
    if (b.to_radio) out.push_back(b.byte);
  return out;
}

}  // namespace rig::platform
