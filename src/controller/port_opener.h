// How the program gets its serial line, at start-up and again after the
// device went away: the tty device in the program, a line to a simulator in
// tests.
#pragma once

#include <memory>
#include <string>

#include "platform/serial_line.h"

namespace rig::controller {

class PortOpener {
 public:
  virtual ~PortOpener() = default;
  // Opens the line; throws platform::PortError when it cannot.
  virtual std::unique_ptr<platform::SerialLine> open() = 0;
  // The device, as messages name it ("/dev/ttyUSB0").
  virtual std::string device() const = 0;
};

}  // namespace rig::controller
