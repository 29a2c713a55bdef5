#include "render/keys.h"

#include "common/messages.h"
#include "render/colours.h"

namespace rig::render {

void INKEY(Ui& ui, bool& FK, std::uint8_t& CHOICE) {
  wait_for_key(ui.keys, ui.sched);
  std::uint8_t ch = ui.keys.read_key();
  const bool another = ui.keys.key_waiting();
  if (ch == 27 && another) {
    ch = ui.keys.read_key();
    FK = true;
  }
  CHOICE = ch;
}

char Key::upper() const {
  if (extended) return 0;
  const char c = static_cast<char>(code);
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

Key READKEY(Ui& ui) {
  wait_for_key(ui.keys, ui.sched);
  Key k{ui.keys.read_key(), false};
  if (k.code == 0) {
    wait_for_key(ui.keys, ui.sched);
    k = Key{ui.keys.read_key(), true};
  }
  return k;
}

void PAUSE(Ui& ui) {
  ui.con.text_color(kPauseFg);
  ui.con.text_background(DBG);
  ui.con.window(1, 24, 80, 25);
  ui.con.go_to(1, 2);
  ui.con.clear_eol();
  ui.con.go_to(5, 2);
  ui.con.write(msg::ANY_KEY);
  ui.speaker.sound(2000);
  ui.sched.pause(platform::ms(100));
  ui.speaker.nosound();
  wait_for_key(ui.keys, ui.sched);
  ui.con.go_to(1, 2);
  ui.con.clear_eol();
  ui.con.text_color(DFG);
  ui.con.text_background(DBG);
}

}  // namespace rig::render
