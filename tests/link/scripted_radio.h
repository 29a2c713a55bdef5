// A tiny radio for link tests: echoes each five-byte command, waits for the
// acknowledgement, then sends the first N bytes of its record, byte N first,
// paced like a 4800 baud line. Each misbehaviour the exchange must survive can
// be switched on by itself.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/cat_frames.h"
#include "platform/memory_wire.h"
#include "platform/virtual_scheduler.h"

namespace rig::fakes {

class ScriptedRadio {
 public:
  static constexpr platform::Duration kByteTime{2292};
  static constexpr platform::Duration kTurnaround{1000};

  ScriptedRadio(platform::VirtualScheduler& sched, platform::MemoryWire& wire)
      : sched_(sched), wire_(wire) {
    for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>(i + 1);
    wire_.set_peer([this](std::uint8_t b) { receive(b); });
  }

  // Record in record order (index 0 is byte 1). Bytes 1..86 = 1..86 to start.
  std::array<std::uint8_t, 86> record{};
  // How many status bytes to send for a command; the caller's N by default.
  std::function<int(const std::array<std::uint8_t, 5>&)> reply_length = [](const auto&) {
    return 86;
  };

  // Misbehaviour.
  bool silent = false;      // answers nothing
  int echo_bytes = 5;       // echo bytes actually sent
  int flip_echo_byte = -1;  // index of an echo byte sent changed (xor 0xFF)
  int short_by = 0;         // status bytes fewer than the reply length
  int extra = 0;            // bytes more after each reply (0xEE)

  std::vector<std::array<std::uint8_t, 5>> commands;  // every command echoed
  int acks = 0;

 private:
  void receive(std::uint8_t b) {
    frame_[fill_++] = b;
    if (fill_ < 5) return;
    fill_ = 0;
    if (silent) return;
    if (awaiting_ack_ && frame_ == ack()) {
      awaiting_ack_ = false;
      ++acks;
      const int n = reply_length(last_) - short_by;
      std::vector<std::uint8_t> out;
      for (int k = n; k >= 1; --k) out.push_back(record[static_cast<std::size_t>(k - 1)]);
      for (int i = 0; i < extra; ++i) out.push_back(0xEE);
      send_paced(out);
      return;
    }
    last_ = frame_;
    commands.push_back(frame_);
    awaiting_ack_ = true;
    std::vector<std::uint8_t> echo(frame_.begin(), frame_.begin() + echo_bytes);
    if (flip_echo_byte >= 0 && flip_echo_byte < echo_bytes)
      echo[static_cast<std::size_t>(flip_echo_byte)] ^= 0xFF;
    send_paced(echo);
  }

  static std::array<std::uint8_t, 5> ack() {
    std::array<std::uint8_t, 5> a{};
    for (std::size_t i = 0; i < 5; ++i) a[i] = ACKSTRING.byte(i + 1);
    return a;
  }

  void send_paced(const std::vector<std::uint8_t>& bytes) {
    platform::Instant t = sched_.now() + kTurnaround;
    for (std::uint8_t b : bytes) {
      t += kByteTime;
      sched_.call_at(t, [this, b] { wire_.deliver(b); });
    }
  }

  platform::VirtualScheduler& sched_;
  platform::MemoryWire& wire_;
  std::array<std::uint8_t, 5> frame_{};
  std::array<std::uint8_t, 5> last_{};
  int fill_ = 0;
  bool awaiting_ack_ = false;
};

}  // namespace rig::fakes
