#include "render/keys.h"

#include "common/messages.h"
#include "platform/key_decoder.h"
#include "render/colours.h"

namespace rig::render {

void INKEY(Ui& ui, bool& fk, std::uint8_t& choice) {
  wait_for_key(ui.keys, ui.sched);
  std::uint8_t ch = ui.keys.read_key();
  const bool another = ui.keys.key_waiting();
  if (ch == 27 && another) {
    ch = ui.keys.read_key();
    fk = true;
  }
  choice = ch;
}

char Key::upper() const {
  if (extended) return 0;
  const char c = static_cast<char>(code);
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

Key READKEY(Ui& ui) {
  wait_for_key(ui.keys, ui.sched);
  std::uint8_t code = ui.keys.read_key();
  // The terminal sends Alt with a digit or a sign as ESC and that key at
  // once; read apart, the digit would choose a memory channel or go on to
  // the main menu. Taken together they are the Alt key the PC gave (Alt+3:
  // scan code 122), or no key at all where it had none. A lone ESC comes by
  // itself; an ESC just before an extended key is dropped.
  if (code == 27 && ui.keys.key_waiting()) {
    code = ui.keys.read_key();
    if (code != 0) return Key{platform::alt_scan_code(static_cast<char>(code)), true};
  }
  if (code == 0) {
    wait_for_key(ui.keys, ui.sched);
    return Key{ui.keys.read_key(), true};
  }
  return Key{code, false};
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
