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

  // Readable when a client has closed the slave; -1 when the system gives no
  // such watch (then release_stale_hold() is never called for).
  int client_closed_fd() const { return closed_watch_; }
  // Takes the close events and clears an exclusive hold (TIOCEXCL) that no
  // client keeps any more. The pair lives on between clients, and the flag
  // with it, so a client killed before it could release it (SIGKILL) would
  // have every later open by a user who is not root refused as busy. A
  // client holds the port with flock() for as long as it sets the flag, so
  // a flag with no lock behind it is stale. True when it cleared one.
  bool release_stale_hold();

 private:
  int master_ = -1;
  int slave_keep_ = -1;  // held open so the master sees no hang-up between clients
  int closed_watch_ = -1;
  std::string slave_;
};

}  // namespace rig::platform
