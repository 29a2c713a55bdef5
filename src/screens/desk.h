// What every operator screen works with: the state block, the console bundle
// (console, direct writes, speaker, keyboard, scheduler) and the CAT link.
// The program (or a test) owns all three and keeps them alive while a screen
// runs.
#pragma once

#include "common/trxcglo.h"
#include "link/exchange.h"
#include "render/ui.h"

namespace rig::screens {

struct Desk {
  TRXCGLO& g;
  render::Ui& ui;
  link::CatLink& cat;
};

}  // namespace rig::screens
