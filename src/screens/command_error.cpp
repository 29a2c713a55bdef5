#include "screens/command_error.h"

#include "common/messages.h"
#include "render/colours.h"
#include "render/hex_dump.h"
#include "render/keys.h"
#include "render/primitives.h"
#include "render/tones.h"

namespace rig::screens {

namespace {
void work_window(render::Console& con) {
  con.window(2, 6, 79, 23);
}
}  // namespace

void CommandErrorScreen::exchange_failed(const TRXCGLO& g, const link::ExchangeFailure& f) {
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
}

void CommandErrorScreen::after_flush() {
  // A shutdown after a stop request must end by itself: nobody may be there
  // to press a key, and the port and the terminal wait on it.
  if (!ui_.sched.shutting_down()) render::PAUSE(ui_);
  work_window(ui_.con);
  ui_.con.clear();
  render::PRFKEYS(ui_.cells);
}

}  // namespace rig::screens
