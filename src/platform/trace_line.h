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
#include <system_error>

#include "platform/scheduler.h"
#include "platform/serial_line.h"

namespace rig::platform {

// Opens path for --trace, created or emptied. Never waits: a FIFO that no
// program reads is refused, since opening it would block before anything
// happens. nullptr, and why, when it cannot be had.
std::FILE* open_trace_file(const std::string& path, std::string& why);

class TraceLine final : public SerialLine {
 public:
  // out stays owned by the caller and must outlive the TraceLine.
  TraceLine(SerialLine& inner, const Scheduler& sched, std::FILE* out);
  ~TraceLine() override;  // ends the last line and flushes

  // Ends the last line and flushes; the first write that failed, if any (a
  // full disk, /dev/full): a trace that lost bytes is to be reported.
  std::error_code finish();

  void send(std::uint8_t byte) override;
  void set_sink(Sink sink) override;
  bool lost() const override { return inner_.lost(); }
  std::string lost_reason() const override { return inner_.lost_reason(); }
  void begin_exchange(std::string_view command) override;
  void remark_exchange(std::string_view remark) override;
  void end_exchange(const ExchangeReport& report) override { inner_.end_exchange(report); }
  ModemLines* modem_lines() override { return inner_.modem_lines(); }

 private:
  void note(bool to_radio, std::uint8_t byte);
  // Keeps the first failure of a write that returned `failed`.
  void check(bool failed);
  SerialLine& inner_;
  const Scheduler& sched_;
  std::FILE* out_;
  Sink sink_;
  bool line_open_ = false;
  std::error_code error_;
};

}  // namespace rig::platform
