#include "screens/command_error.h"

#include "common/messages.h"
#include "platform/keyboard.h"
#include "platform/printable.h"
#include "render/colours.h"
#include "render/hex_dump.h"
#include "render/keys.h"
#include "render/primitives.h"
#include "render/tones.h"

namespace rig::screens {

namespace {

// The widest line PRMESSAGE centres inside the work window.
constexpr std::size_t kLineWidth = 76;

constexpr std::string_view kKeyLine = "F10 leaves rigdesk, any other key goes on.";
constexpr int kKeyLineRow = 17;  // of the work window: screen row 22

void work_window(render::Console& con) {
  con.window(2, 6, 79, 23);
}

// F10 as the terminal gives it (NUL and its scan code), or the plain key
// that stands for it.
std::size_t f10_waiting(const platform::Keyboard& keys) {
  if (keys.peek_key(0) == 0 && keys.peek_key(1) == platform::scan::F10) return 2;
  if (keys.peek_key(0) == 'D') return 1;
  return 0;
}

}  // namespace

void CommandErrorScreen::exchange_failed(const TRXCGLO& g, const link::ExchangeFailure& f) {
  if (silent_) return;
  ++shown_;
  render::Console& con = ui_.con;
  work_window(con);
  render::ERRORALARM(ui_, msg::CMDERR, 0, 7);
  render::WARBLE(ui_.sound(), 3000, 2400);
  con.text_color(render::DFG);
  con.text_background(render::DBG);
  con.go_to(31, 9);
  con.write("Inst:");
  con.go_to(31, 10);
  con.write("Echo:");
  render::WHATWASTHAT(con, g.INST, 38, 9);
  render::WHATWASTHAT(con, g.ECHO, 38, 10);
  // Bytes that never came show in the dump as stale ring slots, so a missing
  // or short answer is named; a wrong echo is all there in the dump, and the
  // screen stays as it always was.
  if (f.kind != link::ExchangeFailure::Kind::WrongEcho)
    render::PRMESSAGE(con, link::describe(f), 12);
  // Nothing at all came back: most often the wrong port, a radio switched
  // off or a cable not in. Say which port, and what to look at.
  if (f.kind == link::ExchangeFailure::Kind::NoAnswer && !port_.empty()) {
    const std::string on = "on " + platform::printable_cells(port_);
    render::PRMESSAGE(con, platform::shorten_middle(on, kLineWidth), 14);
    render::PRMESSAGE(con, "Check that the radio is on and that its CAT cable is in this port.",
                      15);
    render::PRMESSAGE(con, "rigdesk --list-ports lists the ports.", 16);
  }
  // Every kind of failure ends with the same key line; a shutdown waits for
  // no key, so it has none.
  if (!ui_.sched.shutting_down()) render::PRMESSAGE(con, kKeyLine, kKeyLineRow);
}

void CommandErrorScreen::after_flush() {
  if (silent_) return;
  // A shutdown after a stop request must end by itself: nobody may be there
  // to press a key, and the port and the terminal wait on it.
  if (!ui_.sched.shutting_down()) render::PAUSE(ui_);
  const std::size_t f10 = f10_waiting(ui_.keys);
  for (std::size_t i = 0; i < f10; ++i) ui_.keys.read_key();
  work_window(ui_.con);
  ui_.con.clear();
  render::PRFKEYS(ui_.cells);
  if (f10 != 0) throw LeaveRequested{};
}

}  // namespace rig::screens
