// The simulated radio as the unit tests wire it: one scheduler on virtual
// time, an in-memory wire, and the simulator at its far end. A harness adds
// what it drives the wire with (a CAT link, the whole program).
#pragma once

#include <cstdint>

#include "platform/memory_wire.h"
#include "platform/virtual_scheduler.h"
#include "sim/radio_sim.h"

namespace rig::testing {

struct SimulatedRadio {
  platform::VirtualScheduler sched;
  platform::MemoryWire wire{sched};
  sim::RadioSim radio{sched, [this](std::uint8_t b) { wire.deliver(b); }};

  SimulatedRadio() {
    wire.set_peer([this](std::uint8_t b) { radio.receive(b); });
  }
  SimulatedRadio(const SimulatedRadio&) = delete;
  SimulatedRadio& operator=(const SimulatedRadio&) = delete;
};

}  // namespace rig::testing
