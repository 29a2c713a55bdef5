// The whole program on virtual time: the RigDesk object on a cell screen, a
// key queue, a recording speaker and the simulator on an in-memory wire, with
// a port opener that the test can make fail (the device gone) and succeed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "clock/time_of_day.h"
#include "controller/rigdesk_app.h"
#include "platform/keyboard.h"
#include "platform/memory_wire.h"
#include "platform/screen.h"
#include "platform/speaker.h"
#include "platform/tty_line.h"
#include "platform/virtual_scheduler.h"
#include "sim/radio_sim.h"
#include "support/simulated_radio.h"
#include "support/wire_exchanges.h"

namespace rig::controller::testing {

// The program's side of the wire, handed out by the opener.
class BorrowedLine final : public platform::SerialLine {
 public:
  explicit BorrowedLine(platform::MemoryWire& w) : w_(w) {}
  void send(std::uint8_t b) override { w_.send(b); }
  void set_sink(Sink s) override { w_.set_sink(std::move(s)); }
  bool lost() const override { return w_.lost(); }
  std::string lost_reason() const override { return w_.lost_reason(); }
  void begin_exchange(std::string_view command) override { w_.begin_exchange(command); }
  void end_exchange(const platform::ExchangeReport& r) override { w_.end_exchange(r); }

 private:
  platform::MemoryWire& w_;
};

class WireOpener final : public PortOpener {
 public:
  explicit WireOpener(platform::MemoryWire& w) : w_(w) {}
  std::unique_ptr<platform::SerialLine> open() override {
    ++tries;
    if (!present)
      throw platform::PortError(platform::PortError::Kind::Missing, "/dev/ttyTEST is not there");
    w_.set_lost(false);
    return std::make_unique<BorrowedLine>(w_);
  }
  std::string device() const override { return name; }
  std::string name = "/dev/ttyTEST";
  bool present = true;
  int tries = 0;

 private:
  platform::MemoryWire& w_;
};

struct Rig : rig::testing::SimulatedRadio {
  platform::Screen screen;
  platform::KeyQueue keys;
  platform::RecordingSpeaker speaker{sched};
  // 13:05:09 local at the start.
  clock::SchedulerTimeOfDay time_of_day{sched, 13 * 3600 + 5 * 60 + 9};
  WireOpener opener{wire};
  // The lines --ptt keys, when a test gives them.
  platform::ModemLines* ptt_lines = nullptr;
  std::unique_ptr<RigDesk> desk;

  void make(const Options& o, std::FILE* trace = nullptr) {
    desk = std::make_unique<RigDesk>(
        o, Devices{sched, screen, keys, speaker, time_of_day, {}, ptt_lines}, opener, trace);
  }
  int run(const Options& o = {}, std::FILE* trace = nullptr) {
    if (!desk) make(o, trace);
    return desk->run(opener.open());
  }

  // Keys pushed at a time from now; "\0D" is F10.
  void type_at(platform::Duration after, std::string s) {
    sched.call_after(after, [this, s] {
      for (char c : s) keys.push(static_cast<std::uint8_t>(c));
    });
  }
  // Runs fn at a time from now (to look at the screen while the program waits).
  void at(platform::Duration after, std::function<void()> fn) {
    sched.call_after(after, std::move(fn));
  }

  std::vector<std::string> commands() const {
    std::vector<std::string> out;
    for (const auto& x : rig::testing::wire_exchanges(wire))
      out.push_back(rig::testing::hex(x.frame));
    return out;
  }
  std::vector<rig::testing::WireExchange> exchanges() const {
    return rig::testing::wire_exchanges(wire);
  }
  std::string text(int row, int col = 1, int len = 80) const { return screen.text(row, col, len); }
};

inline const std::string kF10("\0D", 2);

}  // namespace rig::controller::testing
