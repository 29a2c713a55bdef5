// --trace: every byte that passes on a line, with its time in milliseconds and
// its direction, in hex, one CAT exchange per output line. Wraps another line.
//
// Format: one line per exchange (a new line starts at each begin_exchange()),
// the command's name and a colon, then one token per byte: its time in ms
// since the scheduler's start with three decimals, '>' for a byte sent to the
// radio or '<' for one received, and the byte in two hex digits:
//   CHECK: 1000.000>00 1010.021>00 1020.040>00 1030.052>00 1040.063>01 ...
// A remark on the exchange (a short reply) follows its bytes as a token with
// no '<' or '>' in it:
//   ACLR: ... 219.480<00 [short reply, 5 of 26 bytes]
// Bytes that arrive outside any exchange stand on a line of their own.
#pragma once

#include <cstdio>
#include <string>

#include "platform/scheduler.h"
#include "platform/serial_line.h"

namespace rig::platform {

class TraceLine final : public SerialLine {
 public:
  // out stays owned by the caller and must outlive the TraceLine.
  TraceLine(SerialLine& inner, const Scheduler& sched, std::FILE* out);
  ~TraceLine() override;  // ends the last line and flushes

  void send(std::uint8_t byte) override;
  void set_sink(Sink sink) override;
  bool lost() const override { return inner_.lost(); }
  std::string lost_reason() const override { return inner_.lost_reason(); }
  void begin_exchange(std::string_view command) override;
  void remark_exchange(std::string_view remark) override;

 private:
  void note(bool to_radio, std::uint8_t byte);
  SerialLine& inner_;
  const Scheduler& sched_;
  std::FILE* out_;
  Sink sink_;
  bool line_open_ = false;
};

}  // namespace rig::platform
