// A simulator on virtual time behind an in-memory wire, driven the way the
// program drives the radio: bytes 10 ms apart, the echo read 45 ms after the
// last command byte, the status read N x 3 ms after the acknowledgement.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/memory_wire.h"
#include "platform/virtual_scheduler.h"
#include "sim/radio_sim.h"
#include "support/simulated_radio.h"

namespace rig::sim::test {

using platform::Instant;
using platform::ms;

inline const Frame kAck{0x00, 0x00, 0x00, 0x00, 0x0B};

struct Received {
  Instant at;
  std::uint8_t byte;
};

struct SimRig : rig::testing::SimulatedRadio {
  RadioSim& sim = radio;
  std::vector<Received> rx;  // what the program's side received

  SimRig() {
    wire.set_sink([this](std::uint8_t b) { rx.push_back({sched.now(), b}); });
  }

  // Bytes with 10 ms after each.
  void send_bytes(const std::vector<std::uint8_t>& bytes) {
    for (std::uint8_t b : bytes) {
      wire.send(b);
      sched.advance(ms(10));
    }
  }
  void send(const Frame& f) { send_bytes(std::vector<std::uint8_t>(f.begin(), f.end())); }

  std::vector<std::uint8_t> bytes_since(std::size_t from) const {
    std::vector<std::uint8_t> out;
    for (std::size_t i = from; i < rx.size(); ++i) out.push_back(rx[i].byte);
    return out;
  }

  struct Exchange {
    std::vector<std::uint8_t> echo;
    std::vector<std::uint8_t> reply;  // in order of arrival
  };
  // One exchange as the program makes it; acknowledges only a correct echo.
  Exchange exchange(const Frame& f, int n) {
    const std::size_t start = rx.size();
    send(f);
    sched.advance(ms(45));
    Exchange x;
    x.echo = bytes_since(start);
    if (x.echo != std::vector<std::uint8_t>(f.begin(), f.end())) return x;
    const std::size_t after_echo = rx.size();
    send(kAck);
    sched.advance(ms(3 * n));
    x.reply = bytes_since(after_echo);
    return x;
  }
};

}  // namespace rig::sim::test
