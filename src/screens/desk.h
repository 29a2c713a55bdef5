// What every operator screen works with: the state block, the console bundle
// (console, direct writes, speaker, keyboard, scheduler) and the CAT link,
// and the requests from outside that the main menu serves.
// The program (or a test) owns all three and keeps them alive while a screen
// runs.
#pragma once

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
};

}  // namespace rig::screens
