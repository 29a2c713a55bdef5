// What every operator screen works with: the state block, the console bundle
// (console, direct writes, speaker, keyboard, scheduler) and the CAT link,
// and the requests from outside that the main menu serves.
// The program (or a test) owns all three and keeps them alive while a screen
// runs.
#pragma once

#include <functional>
#include <string>

#include "common/trxcglo.h"
#include "link/exchange.h"
#include "render/ui.h"
#include "screens/remote_requests.h"

namespace rig::screens {

struct Desk {
  TRXCGLO& g;
  render::Ui& ui;
  link::CatLink& cat;
  // Served while the main menu waits for a key; none without a server.
  RemoteRequests* remote = nullptr;
  // A screen that must tell what a lost port cut short waits here for the
  // port to come back (true, CAT on again) or for the operator to leave
  // (false). None: the loss goes up to whoever opened the port.
  std::function<bool(const std::string& why)> wait_for_port = nullptr;
};

}  // namespace rig::screens
