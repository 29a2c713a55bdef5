// Work for the radio that comes from outside the program (the network's
// rig-control clients). The main menu carries it out while it waits for its
// key: CAT is off then and no screen is open, so nothing is interleaved with
// the operator's own exchanges.
#pragma once

namespace rig::screens {

class RemoteRequests {
 public:
  virtual ~RemoteRequests() = default;
  // Something is waiting for the radio.
  virtual bool pending() const = 0;
  // Carries out the oldest of it, with its own exchanges and CAT on/off
  // bracket, and redraws the quick status. May leave the console anywhere.
  virtual void serve() = 0;
};

}  // namespace rig::screens
