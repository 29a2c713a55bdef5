// The serial driver: the 1024-slot receive ring that every byte from the
// radio lands in as it arrives, and sending with fixed pauses instead of any
// handshake. The ring rules are those of the interrupt-driven original: no
// count of waiting bytes is consulted, the writer laps the reader without
// notice, and a read past the last byte stored returns a stale slot.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/trxcglo.h"
#include "platform/scheduler.h"
#include "platform/serial_line.h"

namespace rig::link {

// The device went away (USB adapter pulled, hang-up) in the middle of an
// exchange. Callers turn it into their exit path.
class PortLost : public std::runtime_error {
 public:
  explicit PortLost(const std::string& reason) : std::runtime_error(reason) {}
};

// What the driver works through: the ring in g, the line, and the scheduler
// that all its pauses go through.
struct Port {
  TRXCGLO& g;
  platform::SerialLine& line;
  platform::Scheduler& sched;
};

// Slots 0 to 1023 are the ring; slot 1024 is only ever cleared.
constexpr std::int16_t kRingSlots = 1024;
constexpr std::int16_t successor(std::int16_t slot) {
  return slot < kRingSlots - 1 ? static_cast<std::int16_t>(slot + 1) : std::int16_t{0};
}

// Pauses of the line, after the 4800 baud byte time (11 bits, 2.29 ms).
constexpr int kByteGapMs = 10;  // after each byte sent
constexpr int kPerReplyMs = 3;  // per byte expected back
constexpr std::size_t kMaxSend = 5;

// The receiver: stores one byte in the successor of LASTSAVED. Runs for every
// byte the line delivers, whether or not anyone is waiting for it.
void INCOMING(LinkStatusBlock& g, std::uint8_t byte);

// Resets the ring and both indices and attaches the receiver to the line.
void SETUPSERIALPORT(const Port& p);
// Detaches the receiver; bytes that arrive later are dropped.
void COMMEXITPROC(const Port& p);

// The content of the next ring slot; neither waits nor tests whether a byte
// was stored there since it was last read.
std::uint8_t INCHAR(LinkStatusBlock& g);

// One byte on the line; no waiting. Throws PortLost on a lost line.
void OUTCHAR(const Port& p, char ch);

// The first five characters of inst, each followed by 10 ms, then sus x 3 ms
// for the reply. Throws PortLost when the line is lost before or during it.
void SENDSTRING(const Port& p, std::string_view inst, int sus);

// Back to the opening state: both indices 0, every slot 0.
void FLUSHBUFFER(LinkStatusBlock& g);

// Throws PortLost if the line has gone away.
void check_line(const Port& p);

// The port's lifetime in one object: open on construction, the exit procedure
// on destruction however the scope is left.
class OpenPort {
 public:
  explicit OpenPort(const Port& p) : port_(p) { SETUPSERIALPORT(port_); }
  ~OpenPort() { COMMEXITPROC(port_); }
  OpenPort(const OpenPort&) = delete;
  OpenPort& operator=(const OpenPort&) = delete;
  const Port& port() const { return port_; }

 private:
  Port port_;
};

}  // namespace rig::link
