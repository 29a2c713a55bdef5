// --simulate: the radio simulator inside the program, on a pseudo-terminal
// whose master side it serves from the program's own event loop. The program
// opens the slave side as its serial port, through the same tty code as a
// real port.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/event_loop.h"
#include "platform/modem_lines.h"
#include "platform/pty.h"
#include "sim/radio_sim.h"

namespace rig::controller {

class BuiltInRadio {
 public:
  explicit BuiltInRadio(platform::EventLoop& loop);
  ~BuiltInRadio();
  BuiltInRadio(const BuiltInRadio&) = delete;
  BuiltInRadio& operator=(const BuiltInRadio&) = delete;

  // The device to open as the serial port.
  const std::string& port_path() const { return pty_.slave_path(); }
  sim::RadioSim& radio() { return sim_; }
  // Called with every byte from the program, before the radio sees it (for
  // timing it).
  void on_byte(std::function<void(std::uint8_t)> fn) { on_byte_ = std::move(fn); }
  // Called with every byte the radio sends, as it goes to the line.
  void on_sent(std::function<void(std::uint8_t)> fn) { on_sent_ = std::move(fn); }
  // The radio's PTT input, wired as an interface would wire it to RTS or DTR
  // (a pseudo-terminal has neither): a raised line transmits.
  platform::ModemLines& ptt_input() { return ptt_; }

 private:
  void readable();

  class PttInput final : public platform::ModemLines {
   public:
    explicit PttInput(sim::RadioSim& sim) : sim_(sim) {}
    bool set_line(platform::ModemLine, bool raised) override;

   private:
    sim::RadioSim& sim_;
  };

  platform::EventLoop& loop_;
  platform::Pty pty_;
  sim::RadioSim sim_;
  PttInput ptt_{sim_};
  platform::EventLoop::WatchId watch_ = 0;
  std::function<void(std::uint8_t)> on_byte_;
  std::function<void(std::uint8_t)> on_sent_;
};

}  // namespace rig::controller
