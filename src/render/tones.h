// The speaker signals and the positioned error alarm. Tone lengths are pauses
// on the scheduler, so a test hears every tone at its exact time.
#pragma once

#include <string_view>

#include "platform/scheduler.h"
#include "platform/speaker.h"
#include "render/direct_write.h"

namespace rig::render {

// What the signals need from the platform.
struct Sound {
  platform::Speaker& speaker;
  platform::Scheduler& sched;
};

// The short confirmation tone: 30 ms at hz.
void PEEP(Sound s, int hz);
// Five cycles of hi for 50 ms and lo for 50 ms, then silence (500 ms).
void WARBLE(Sound s, int hi, int lo);
// The positioned alarm: text at (col, row) in blinking white on red, a
// 1000/800 Hz warble, 1500 ms more, then the 17 cells blanked (attribute 0).
void ERRORALARM_AT(CellWriter& cells, Sound s, std::string_view text, int col, int row);

// Attributes the alarm uses.
constexpr int kAlarmAttr = 207;  // blinking white on red
constexpr int kBlankAttr = 0;    // black on black

}  // namespace rig::render
