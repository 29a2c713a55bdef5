// A serial port's two output control lines, RTS and DTR, for keying a
// transmitter through an interface (the radio's PTT). Three kinds stand behind
// it: the tty device, the simulator's PTT input, and a recording fake on the
// scheduler's time for tests.
#pragma once

#include <string_view>
#include <vector>

#include "platform/scheduler.h"

namespace rig::platform {

enum class ModemLine { Rts, Dtr };

constexpr std::string_view line_name(ModemLine l) {
  return l == ModemLine::Rts ? "RTS" : "DTR";
}

class ModemLines {
 public:
  virtual ~ModemLines() = default;
  // Raises (true) or drops the line. False when it cannot be done: the port
  // is gone, or the device has no such line.
  virtual bool set_line(ModemLine line, bool raised) = 0;
};

// Each change with its time; `fail` makes every call refuse, as a port that
// went away does.
class RecordingModemLines final : public ModemLines {
 public:
  struct Change {
    Instant at;
    ModemLine line;
    bool raised;
    friend bool operator==(const Change&, const Change&) = default;
  };
  explicit RecordingModemLines(const Scheduler& sched) : sched_(sched) {}
  bool set_line(ModemLine line, bool raised) override {
    if (fail) return false;
    (line == ModemLine::Rts ? rts_ : dtr_) = raised;
    changes_.push_back({sched_.now(), line, raised});
    return true;
  }
  bool raised(ModemLine line) const { return line == ModemLine::Rts ? rts_ : dtr_; }
  const std::vector<Change>& changes() const { return changes_; }
  bool fail = false;

 private:
  const Scheduler& sched_;
  bool rts_ = false;
  bool dtr_ = false;
  std::vector<Change> changes_;
};

}  // namespace rig::platform
