// What the drawing, alarm and keyboard procedures work with, in one bundle:
// the console (cursor, window, colours), direct cell writes, the speaker, the
// keyboard and the scheduler that every wait goes through. The bundle only
// refers to them; whoever builds it (the controller, a test) owns them and
// keeps them alive while it is used. Procedures that need only one of these
// take that one alone.
#pragma once

#include "platform/keyboard.h"
#include "platform/scheduler.h"
#include "platform/speaker.h"
#include "render/console.h"
#include "render/direct_write.h"
#include "render/tones.h"

namespace rig::render {

struct Ui {
  Console& con;
  CellWriter& cells;
  platform::Speaker& speaker;
  platform::Keyboard& keys;
  platform::Scheduler& sched;

  Sound sound() const { return Sound{speaker, sched}; }
};

}  // namespace rig::render
