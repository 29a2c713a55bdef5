// The serial line the program talks through, standing for whichever device is
// open at the moment: the link, the ring's receiver and the trace are tied to
// the slot once, and a port that went away and came back is put into it again
// without rebuilding them. An empty slot is a lost line.
#pragma once

#include <memory>

#include "platform/serial_line.h"

namespace rig::controller {

class LineSlot final : public platform::SerialLine {
 public:
  // Puts line into the slot (nullptr empties it); the line in it before is
  // detached and closed.
  void attach(std::unique_ptr<platform::SerialLine> line);
  bool empty() const { return !line_; }
  platform::SerialLine* line() const { return line_.get(); }

  void send(std::uint8_t byte) override;
  void set_sink(Sink sink) override;
  bool lost() const override;
  std::string lost_reason() const override;
  void begin_exchange(std::string_view command) override;
  void remark_exchange(std::string_view remark) override;
  void end_exchange(const platform::ExchangeReport& report) override;
  platform::ModemLines* modem_lines() override { return line_ ? line_->modem_lines() : nullptr; }

 private:
  std::unique_ptr<platform::SerialLine> line_;
  Sink sink_;
};

}  // namespace rig::controller
