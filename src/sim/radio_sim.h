// A model of the transceiver's side of the CAT port: it echoes each command,
// waits for the acknowledgement, applies the command to its state and answers
// with the first N bytes of its status record, byte N first, paced like the
// real 4800 baud line on the scheduler's time. It can be told to misbehave.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scheduler.h"

namespace rig::sim {

using Frame = std::array<std::uint8_t, 5>;

// One frequency block: frequency in units of 10 Hz, tone code, mode byte.
struct Block {
  std::uint32_t freq = 0;
  std::uint8_t tone = 0;
  std::uint8_t mode = 0;
};

// Status byte flags, as the radio reports them.
namespace flag {
constexpr std::uint8_t PTT = 0x01, HAMGEN = 0x02, TXINH = 0x04, SPLIT = 0x08, VFOB = 0x10,
                       MEMR = 0x20, CLAR = 0x40, CATS = 0x80;
}

struct RadioState {
  std::uint8_t status = 0;
  Block vfo_a, vfo_b, clar;
  std::array<Block, 10> mem{};
  std::uint8_t channel = 0;

  // The block the radio operates on: the current memory channel in memory
  // mode, else VFO A or B.
  const Block& operating() const;
  Block& operating();
  // The 86-byte record in record order (byte 1 is index 0).
  std::array<std::uint8_t, 86> record() const;
};

// Misbehaviour on demand, for tests.
struct Faults {
  bool no_answer = false;      // swallow everything, send nothing
  int wrong_echo_every = 0;    // every Nth command gets one echo byte changed
  int short_reply = 0;         // send this many status bytes fewer than asked
  int extra_bytes = 0;         // send this many bytes more after each reply
  bool garbage = false;        // after each reply, send a few random bytes
};

// Status bytes the radio sends for a command (5, 8, 26 or 86).
int reply_length(const Frame& f);

class RadioSim {
 public:
  using Sink = std::function<void(std::uint8_t)>;
  // Line time of one byte at 4800 baud, 1 start, 8 data, 2 stop bits.
  static constexpr platform::Duration kByteTime{2292};

  RadioSim(platform::Scheduler& sched, Sink to_computer);
  ~RadioSim();
  RadioSim(const RadioSim&) = delete;
  RadioSim& operator=(const RadioSim&) = delete;

  // A byte from the computer arrives.
  void receive(std::uint8_t byte);

  RadioState& state() { return state_; }
  const RadioState& state() const { return state_; }
  Faults& faults() { return faults_; }

  // Every command the radio applied, in order.
  struct Applied {
    Frame frame;
    platform::Instant at;
    int reply_len;
  };
  const std::vector<Applied>& applied() const { return applied_; }

  // Called after every change of state (for the --state dump).
  void set_on_change(std::function<void()> fn) { on_change_ = std::move(fn); }
  std::string to_json() const;

 private:
  struct Impl;
  friend struct Impl;
  platform::Scheduler& sched_;
  Sink out_;
  RadioState state_;
  Faults faults_;
  std::vector<Applied> applied_;
  std::function<void()> on_change_;
  Impl* impl_;
};

}  // namespace rig::sim
