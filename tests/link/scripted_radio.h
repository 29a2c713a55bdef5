// A radio that echoes only the first few bytes of each command and then says
// nothing more: the one misbehaviour the simulator has no switch for.
#pragma once

#include <cstdint>

#include "platform/memory_wire.h"
#include "platform/virtual_scheduler.h"

namespace rig::fakes {

class ScriptedRadio {
 public:
  static constexpr platform::Duration kByteTime{2292};

  ScriptedRadio(platform::VirtualScheduler& sched, platform::MemoryWire& wire)
      : sched_(sched), wire_(wire) {
    wire_.set_peer([this](std::uint8_t b) { receive(b); });
  }

  int echo_bytes = 5;  // echo bytes sent back of each five-byte command

 private:
  void receive(std::uint8_t b) {
    frame_[fill_++] = b;
    if (fill_ < 5) return;
    fill_ = 0;
    platform::Instant t = sched_.now() + platform::ms(1);
    for (int i = 0; i < echo_bytes; ++i) {
      t += kByteTime;
      const std::uint8_t e = frame_[static_cast<std::size_t>(i)];
      sched_.call_at(t, [this, e] { wire_.deliver(e); });
    }
  }

  platform::VirtualScheduler& sched_;
  platform::MemoryWire& wire_;
  std::uint8_t frame_[5]{};
  int fill_ = 0;
};

}  // namespace rig::fakes
