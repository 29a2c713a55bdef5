// A pseudo-terminal pair, for the radio simulator: the simulator holds the
// master side; a program (or a test) opens the slave path as its serial port.
#pragma once

#include <string>

namespace rig::platform {

class Pty {
 public:
  // Opens a new master, grants and unlocks its slave, and sets the master raw
  // and non-blocking. Throws std::system_error on failure.
  Pty();
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  int master_fd() const { return master_; }
  const std::string& slave_path() const { return slave_; }

 private:
  int master_ = -1;
  int slave_keep_ = -1;  // held open so the master sees no hang-up between clients
  std::string slave_;
};

}  // namespace rig::platform
