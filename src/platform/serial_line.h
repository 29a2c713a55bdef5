// One serial line to the radio, byte by byte. Three kinds stand behind it: the
// tty device, the in-memory wire to the simulator, and fault-injecting fakes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/modem_lines.h"

namespace rig::platform {

// How one CAT exchange went, told to the line once it is over.
struct ExchangeReport {
  std::array<std::uint8_t, 5> frame{};  // the command
  int asked = 0;                        // status bytes the program reads for it
  // Status bytes that came (at most asked); -1 when the exchange ended
  // before its reply (no echo, a wrong one: no acknowledgement was sent).
  int arrived = -1;
  bool cut = false;  // ended on the line by a stop or the line's loss
};

class SerialLine {
 public:
  using Sink = std::function<void(std::uint8_t)>;

  virtual ~SerialLine() = default;

  // Put one byte on the line. Does not wait: the caller's pauses give the
  // transmitter its time.
  virtual void send(std::uint8_t byte) = 0;

  // Every byte that arrives is handed to the sink, in order, from the
  // scheduler's background work (never from inside send()).
  virtual void set_sink(Sink sink) = 0;

  // True once the device has gone away (USB adapter pulled, hang-up).
  virtual bool lost() const { return false; }
  virtual std::string lost_reason() const { return {}; }

  // Marks the start of one CAT exchange and names its command, for traces;
  // the line itself does nothing with it.
  virtual void begin_exchange(std::string_view /*command*/) {}
  // A remark on the exchange in hand ("[short reply, 68 of 86 bytes]"), for
  // traces; the line itself does nothing with it.
  virtual void remark_exchange(std::string_view /*remark*/) {}
  // The end of the exchange in hand, with what it asked and got, for tests
  // (the in-memory wire keeps them); the line itself does nothing with it.
  virtual void end_exchange(const ExchangeReport& /*report*/) {}

  // The port's RTS and DTR, where the line has them (a tty device); none for
  // a line without (the in-memory wire, a line that is gone).
  virtual ModemLines* modem_lines() { return nullptr; }
};

}  // namespace rig::platform
