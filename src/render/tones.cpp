/*
 * Sounds tones by switching the speaker on, pausing on the scheduler and switching it off, so each
 * call returns only when its signal is over.
 */
#include "render/tones.h"

#include <string>

namespace rig::render {

void PEEP(Sound s, int hz) {
  s.speaker.sound(hz);
  s.sched.pause(platform::ms(30));
  s.speaker.nosound();
}

void WARBLE(Sound s, int hi, int lo) {
  for (int i = 0; i < 5; ++i) {
    s.speaker.sound(hi);
    s.sched.pause(platform::ms(50));
    s.speaker.sound(lo);
    s.sched.pause(platform::ms(50));
  }
  s.speaker.nosound();
}

void ERRORALARM_AT(CellWriter& cells, Sound s, std::string_view text, int col, int row) {
  cells.SCREENWRITE(text, col, row, kAlarmAttr);
  WARBLE(s, 1000, 800);
  s.sched.pause(platform::ms(1500));
  // The blanking is 17 cells whatever the length of text, which suits the box's interior.
  cells.SCREENWRITE(std::string(17, ' '), col, row, kBlankAttr);
}

}  // namespace rig::render
