// The transmitter keyed through an interface line (--ptt): RTS or DTR of the
// CAT port or of a second serial port. Safety first: the line drops when the
// client that keyed it goes, after the transmit time limit, and on release()
// (the program ending, the port lost); a line that cannot be raised reports
// the port's error and counts as not keyed.
#pragma once

#include <functional>
#include <optional>

#include "platform/modem_lines.h"
#include "platform/scheduler.h"
#include "platform/tcp_listener.h"

namespace rig::rigctl {

struct PttSetup {
  // The port's lines as they are now; none when the port is gone.
  std::function<platform::ModemLines*()> lines;
  platform::ModemLine line = platform::ModemLine::Rts;
  platform::Duration limit = platform::ms(180000);  // the transmit time limit
};

class Transmitter {
 public:
  // `shown` hears every change of the keyed state.
  Transmitter(platform::Scheduler& sched, PttSetup setup, std::function<void(bool)> shown);
  ~Transmitter();  // the line dropped
  Transmitter(const Transmitter&) = delete;
  Transmitter& operator=(const Transmitter&) = delete;

  // The line raised for `by`, the time limit started again; OK, or IO when
  // the line cannot be raised.
  int key(platform::ConnectionId by);
  // The line dropped; OK, or IO when it cannot be (the port is gone).
  int unkey();
  // Dropped whatever happens, nothing reported.
  void release();
  // A client has gone: the line drops if it was the one that keyed it.
  void gone(platform::ConnectionId id);
  bool keyed() const { return keyer_.has_value(); }
  std::optional<platform::ConnectionId> keyer() const { return keyer_; }
  // Times the limit dropped the line.
  int timed_out() const { return timed_out_; }

 private:
  bool drop_line();
  void set_keyer(std::optional<platform::ConnectionId> k);

  platform::Scheduler& sched_;
  PttSetup setup_;
  std::function<void(bool)> shown_;
  std::optional<platform::ConnectionId> keyer_;
  std::optional<platform::Scheduler::TimerId> limit_timer_;
  int timed_out_ = 0;
};

}  // namespace rig::rigctl
