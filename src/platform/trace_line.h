// --trace: every byte that passes on a line, with its time in milliseconds and
// its direction, in hex, one CAT exchange per output line. Wraps another line.
//
// Format, one line per exchange (a new line starts at each begin_exchange()):
//   <ms of first byte> > 00 00 00 00 01 < 00 00 00 00 01 > 00 00 00 00 0B < ...
// with a new "@<ms>" time mark wherever the direction changes, e.g.
//   @1000.000 > 00 00 00 00 01 @1095.210 < 00 00 00 00 01 @1100.002 > 00 ...
// Each byte's own time is written as a comment-free token "+<ms>" only when
// per-byte times are asked for (TraceLine::Detail::PerByte).
#pragma once

#include <cstdio>
#include <string>

#include "platform/scheduler.h"
#include "platform/serial_line.h"

namespace rig::platform {

class TraceLine final : public SerialLine {
 public:
  enum class Detail { PerRun, PerByte };
  // out stays owned by the caller and must outlive the TraceLine.
  TraceLine(SerialLine& inner, const Scheduler& sched, std::FILE* out,
            Detail detail = Detail::PerByte);
  ~TraceLine() override;  // ends the last line and flushes

  void send(std::uint8_t byte) override;
  void set_sink(Sink sink) override;
  bool lost() const override { return inner_.lost(); }
  std::string lost_reason() const override { return inner_.lost_reason(); }
  void begin_exchange() override;

 private:
  void note(bool to_radio, std::uint8_t byte);
  SerialLine& inner_;
  const Scheduler& sched_;
  std::FILE* out_;
  Detail detail_;
  Sink sink_;
  int last_dir_ = -1;  // -1 none yet, 1 to radio, 0 from radio
  bool line_open_ = false;
};

}  // namespace rig::platform
