#include "screens/set_freq.h"

#include <string>

#include "codec/mhz_entry.h"
#include "link/commands.h"
#include "render/band_limits.h"
#include "render/colours.h"
#include "render/selection_box.h"
#include "render/work_window.h"
#include "screens/entry_screen.h"

namespace rig::screens {

namespace {
constexpr int kFieldCol = 59;  // the entry, nine blanks wide
constexpr int kFieldWidth = 9;
constexpr int kAnswerCol = 57;  // the frequency sent, ten cells to the right
constexpr int kAnswerWidth = 10;
// From the answer's first cell to the last a full-length entry reaches.
constexpr int kAnswerCells = kFieldCol + static_cast<int>(kMhzEntryMax) - kAnswerCol;

void band_limits(Desk& d) {
  render::PRBANDLIMITS(d.ui);
}

const EntryScreen& set_freq_screen() {
  static const EntryScreen s{
      "           Set Frequency Screen            ",
      {"Operating Frequency", 56, render::RFG},
      band_limits,
      {"Enter desired frequency.", 11, render::DFG},
      36,
      18,
      {"MHz.", 69, render::DFG},
      kFieldCol,
      kFieldWidth,
      kMhzEntryMax,
  };
  return s;
}
}  // namespace

void SETFREQ(Desk& d) {
  render::Console& con = d.ui.con;
  const std::string entry = run_entry_screen(d, set_freq_screen());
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
