// Work for the radio that comes from outside the program (the network's
// rig-control clients), and what the desk shows of it. The main menu carries
// the work out while it waits for its key: CAT is off then and no screen is
// open, so nothing is interleaved with the operator's own exchanges.
#pragma once

namespace rig::screens {

class RemoteRequests {
 public:
  virtual ~RemoteRequests() = default;
  // The menu waits for a key (true) and the radio may be used for outside
  // work, or the operator has taken it (false): a screen, a key's commands.
  virtual void radio_free(bool free) = 0;
  // Something is waiting for the radio.
  virtual bool pending() = 0;
  // Carries out what waits, in one CAT on/off bracket of its own. The menu
  // redraws the quick status after it.
  virtual void serve() = 0;
};

// What outside work changes on the screen, told as it happens. Only direct
// cell writes: it may come while any screen is open.
class RemoteDisplay {
 public:
  virtual ~RemoteDisplay() = default;
  // Outside work turned CAT on or off.
  virtual void cat_shown(bool on) = 0;
  // A client keyed the transmitter or it was unkeyed.
  virtual void transmit_shown(bool keyed) = 0;
};

}  // namespace rig::screens
