// A radio that echoes each five bytes it gets, or only the first few of them,
// after a delay of its own, and does nothing else: the misbehaviours the
// simulator has no switch for. An acknowledgement is echoed too, so after it
// the "status" is the acknowledgement's five bytes.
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

  int echo_bytes = 5;                          // echo bytes sent back of each five-byte command
  platform::Duration delay = platform::ms(1);  // from a frame's last byte to its echo

 private:
  void receive(std::uint8_t b) {
    frame_[fill_++] = b;
    if (fill_ < 5) return;
    fill_ = 0;
    platform::Instant t = sched_.now() + delay;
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
