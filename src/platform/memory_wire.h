// A serial line in memory, between the program's side and a peer (the radio
// simulator) on the same scheduler. Bytes cross at once; the peer paces its
// own output. Every byte is logged with its time and direction for tests,
// and every exchange as the program reports it (command, reply length).
#pragma once

#include <vector>

#include "platform/scheduler.h"
#include "platform/serial_line.h"

namespace rig::platform {

struct WireByte {
  Instant at;
  bool to_radio;  // true: sent by the program; false: received by it
  std::uint8_t byte;
};

class MemoryWire final : public SerialLine {
 public:
  explicit MemoryWire(Scheduler& sched) : sched_(sched) {}

  // Program side.
  void send(std::uint8_t byte) override;
  void set_sink(Sink sink) override { sink_ = std::move(sink); }
  bool lost() const override { return lost_; }
  std::string lost_reason() const override { return lost_ ? lost_reason_ : ""; }

  // Peer side: where bytes from the program go, and how the peer answers.
  void set_peer(Sink peer) { peer_ = std::move(peer); }
  void deliver(std::uint8_t byte);  // a byte from the peer to the program

  void set_lost(bool lost, std::string reason = "line lost") {
    lost_ = lost;
    lost_reason_ = std::move(reason);
  }
  const std::vector<WireByte>& log() const { return log_; }
  void begin_exchange(std::string_view command) override;
  void end_exchange(const ExchangeReport& report) override;
  // The exchanges the program made, in order: all but those cut before
  // their command was on the line whole.
  const std::vector<ExchangeReport>& exchanges() const { return exchanges_; }
  // The bytes the program sent, in order.
  std::vector<std::uint8_t> sent() const;

 private:
  Scheduler& sched_;
  Sink sink_;
  Sink peer_;
  bool lost_ = false;
  std::string lost_reason_;
  std::vector<WireByte> log_;
  std::vector<ExchangeReport> exchanges_;
  std::size_t sent_ = 0;            // bytes the program has sent
  std::size_t exchange_start_ = 0;  // sent_ when the exchange in hand began
};

}  // namespace rig::platform
