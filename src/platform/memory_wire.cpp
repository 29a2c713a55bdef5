/*
 * Passes bytes between program and peer by direct calls, logging each first, so that a reply
 * delivered from within the peer's call follows its cause in the log.
 */
#include "platform/memory_wire.h"

namespace rig::platform {

void MemoryWire::send(std::uint8_t byte) {
  if (lost_) return;
  log_.push_back({sched_.now(), true, byte});
  ++sent_;
  if (peer_) peer_(byte);
}

void MemoryWire::begin_exchange(std::string_view) {
  exchange_start_ = sent_;
}

void MemoryWire::end_exchange(const ExchangeReport& report) {
  // With a five-byte frame, a cut after three bytes is left out; after all five it is kept.
  if (report.cut && sent_ - exchange_start_ < report.frame.size()) return;
  exchanges_.push_back(report);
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
