/*
 * Reads a step size in kHz and sends it as a programmed step on VFO A. The typed text goes through
 * read_step_entry(), which yields either a fault or the units and bytes of the step. On a fault an
 * alarm is shown and the screen returns before either CATSEND. DOWNFLAG must be set before the
 * call, as it picks both the title and the direction.
 */
#include "screens/prog_step.h"

#include <cstdio>
#include <string>

#include "codec/step_entry.h"
#include "common/messages.h"
#include "link/commands.h"
#include "render/colours.h"
#include "render/selection_box.h"
#include "render/work_window.h"
#include "screens/entry_screen.h"

namespace rig::screens {

namespace {
constexpr int kFieldCol = 61;
constexpr int kFieldWidth = 5;

// Units of 10 Hz as kHz with two decimals: "12.34", "5.00".
std::string khz_text(int units) {
  char buf[16];
  // The padded remainder keeps 1205 units as 12.05, not 12.5.
  std::snprintf(buf, sizeof buf, "%d.%02d", units / 100, units % 100);
  return buf;
}
}  // namespace

void PROGSTEP(Desk& d) {
  render::Console& con = d.ui.con;
  EntryScreen screen{
      d.g.DOWNFLAG ? "Set Increment for Frequency Step DOWN"
                   : "Set Increment for Frequency Step UP",
      {"Programmed Step Size", 56, render::RFG},
      nullptr,
      {"Enter desired Step Size.", 11, render::RFG},
      36,
      18,
      {"KHz.", 67, render::RFG},
      kFieldCol,
      kFieldWidth,
      kStepEntryMax,
  };
  const std::string entry = run_entry_screen(d, screen);
  const StepEntry step = read_step_entry(entry);
  if (!step.ok()) {
    render::box_alarm(d.ui,
                      step.fault == StepEntry::Fault::NotANumber ? msg::STEPNAN : msg::STEPERR);
    return;
  }
  // The increment that is sent: 12.345 steps 12.34 kHz and says so.
  render::colours(con, render::RFG);
  render::box_answer(con, khz_text(step.units), kFieldCol, static_cast<int>(kStepEntryMax));
  render::colours(con, render::DFG);
  link::CATSEND(d.cat, link::select_vfo(link::Vfo::A));
  // The first argument is the upward sense, hence the negation: DOWNFLAG true passes false.
  link::CATSEND(d.cat, link::prog_step(!d.g.DOWNFLAG, step.stepset[0], step.stepset[1]));
}

}  // namespace rig::screens
