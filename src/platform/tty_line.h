// The serial line on a real tty device (a /dev/ttyS* port, a USB adapter, or a
// pseudo-terminal): raw, 4800 baud, 8 data bits, no parity, 2 stop bits, no
// flow control. The device is held exclusively while open (flock and
// TIOCEXCL), and its old settings are put back at close, and by the crash
// restore on a fatal signal.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/event_loop.h"
#include "platform/serial_line.h"

namespace rig::platform {

// Why a port could not be opened; each kind has its own exit code.
class PortError : public std::runtime_error {
 public:
  enum class Kind { Missing, Permission, NotTty, Busy, Other };
  PortError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }
  // The exit code (platform/exit_codes.h) for this kind.
  int exit_code() const;

 private:
  Kind kind_;
};

// The PortError for an errno from opening or locking path: one line of text
// that says what to do about it.
PortError port_error_for(int err, const std::string& path);

struct TtyOptions {
  // DTR and RTS are raised while the port is open (some interfaces take power
  // from them); on others a raised RTS keys the transmitter, so either can be
  // held low. At close both are dropped.
  bool hold_dtr_low = false;
  bool hold_rts_low = false;
  // The port keys the transmitter through one of them (--ptt): a device
  // without modem lines (a pseudo-terminal) is refused at open.
  bool need_modem_lines = false;
};

class TtyLine final : public SerialLine, public ModemLines {
 public:
  // Opens and configures the device, and registers it with the loop so that
  // received bytes reach the sink while the loop waits. Throws PortError with
  // one clear line of text; nothing is sent in that case.
  static std::unique_ptr<TtyLine> open(const std::string& path, EventLoop& loop,
                                       const TtyOptions& options = {});
  ~TtyLine() override;  // closes: drops DTR/RTS, restores settings, unlocks

  void send(std::uint8_t byte) override;
  void set_sink(Sink sink) override;
  // A hang-up (poll reports it; reads then give zero bytes), EIO or ENXIO
  // (adapter unplugged, pseudo-terminal's master closed) marks the line lost;
  // the fd is then closed and no more bytes are sent. With VMIN and VTIME 0 a
  // read of zero bytes alone only means that nothing is waiting.
  bool lost() const override;
  std::string lost_reason() const override;
  ModemLines* modem_lines() override { return this; }
  // TIOCMBIS or TIOCMBIC on the line; false once the line is lost or when
  // the ioctl fails.
  bool set_line(ModemLine line, bool raised) override;

  const std::string& path() const;
  void close();

 private:
  struct Impl;
  explicit TtyLine(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace rig::platform
