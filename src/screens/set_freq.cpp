#include "screens/set_freq.h"

#include <string>

#include "codec/mhz_entry.h"
#include "link/commands.h"
#include "render/band_limits.h"
#include "render/colours.h"
#include "render/entry_field.h"
#include "render/selection_box.h"
#include "render/work_window.h"

namespace rig::screens {

namespace {
constexpr int kFieldCol = 59;  // the entry, nine blanks wide
constexpr int kFieldWidth = 9;
constexpr int kAnswerCol = 57;  // the frequency sent, ten cells to the right
constexpr int kAnswerWidth = 10;
// From the answer's first cell to the last a full-length entry reaches.
constexpr int kAnswerCells = kFieldCol + static_cast<int>(kMhzEntryMax) - kAnswerCol;
}  // namespace

void SETFREQ(Desk& d) {
  render::Console& con = d.ui.con;
  render::open_screen(con, "           Set Frequency Screen            ");
  render::colours(con, render::RFG);
  render::box_title(d.ui, "Operating Frequency", 56);
  render::PRBANDLIMITS(d.ui);

  render::colours(con, render::DFG);
  con.go_to(11, render::kBoxRow);
  con.write("Enter desired frequency.");
  render::box_pointer(con, 36, 18);
  con.go_to(69, render::kBoxRow);
  con.write("MHz.");

  render::colours(con, render::RFG);
  const std::string entry =
      render::ENTRYFIELD(d.ui, kFieldCol, render::kBoxRow, kFieldWidth, kMhzEntryMax);
  render::BoxFrequencyAlarm alarm(d.ui);
  const auto accepted = accept_mhz_entry(d.g, entry, alarm);
  if (accepted) {
    // The frequency that is sent, not the entry's value: 145.030759 tunes
    // 145.03075, and that is what the field says.
    const std::string mhz = mhz_digits(*accepted->units);
    render::colours(con, render::RFG);
    render::box_answer(con, std::string(kAnswerWidth - mhz.size(), ' ') + mhz, kAnswerCol,
                       kAnswerCells);
    render::colours(con, render::DFG);
    link::CATSEND(d.cat, link::select_vfo(link::Vfo::A));
    link::CATSEND(d.cat, link::set_frequency(accepted->freqset));
  }
  render::colours(con, render::DFG);
}

}  // namespace rig::screens
