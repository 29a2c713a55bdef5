#include "screens/prog_step.h"

#include <cstdio>
#include <string>

#include "codec/step_entry.h"
#include "common/messages.h"
#include "link/commands.h"
#include "render/colours.h"
#include "render/entry_field.h"
#include "render/selection_box.h"
#include "render/work_window.h"

namespace rig::screens {

namespace {
constexpr int kFieldCol = 61;
constexpr int kFieldWidth = 5;

// Units of 10 Hz as kHz with two decimals: "12.34", "5.00".
std::string khz_text(int units) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d.%02d", units / 100, units % 100);
  return buf;
}
}  // namespace

void PROGSTEP(Desk& d) {
  render::Console& con = d.ui.con;
  render::open_screen(con, d.g.DOWNFLAG ? "Set Increment for Frequency Step DOWN"
                                        : "Set Increment for Frequency Step UP");
  render::colours(con, render::RFG);
  render::box_title(d.ui, "Programmed Step Size", 56);
  con.go_to(11, render::kBoxRow);
  con.write("Enter desired Step Size.");
  render::box_pointer(con, 36, 18);
  con.go_to(67, render::kBoxRow);
  con.write("KHz.");

  const std::string entry =
      render::ENTRYFIELD(d.ui, kFieldCol, render::kBoxRow, kFieldWidth, kStepEntryMax);
  const auto step = read_step_entry(entry);
  if (!step) {
    render::box_alarm(d.ui, msg::STEPERR);
    return;
  }
  // The increment that is sent: 12.345 steps 12.34 kHz and says so.
  render::colours(con, render::RFG);
  render::box_answer(con, khz_text(step->units), kFieldCol, static_cast<int>(kStepEntryMax));
  render::colours(con, render::DFG);
  link::CATSEND(d.cat, link::select_vfo(link::Vfo::A));
  link::CATSEND(d.cat, link::prog_step(!d.g.DOWNFLAG, step->stepset[0], step->stepset[1]));
}

}  // namespace rig::screens
