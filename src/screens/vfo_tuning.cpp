// Tuning from a VFO record.
#include "screens/vfo_tuning.h"

#include <cstdio>

#include "codec/bandplan.h"
#include "codec/freq_field.h"
#include "datafiles/repeater_offset.h"
#include "datafiles/vfo_file.h"
#include "link/commands.h"
#include "link/status_record.h"
#include "render/colours.h"
#include "render/selection_box.h"
#include "render/tones.h"
#include "render/work_window.h"
#include "screens/quick_status.h"
#include "screens/vfo_browser.h"

namespace rig::screens {
namespace {

std::string_view entry_of(const TRXCGLO& g, int page, int barpos) {
  return g.MEMARRAY[static_cast<std::size_t>(page * 10 + barpos - 1)].view();
}

// The transmit frequency as a frequency field would spell it, read by the
// same rule as every field; nothing below zero or past eight digits.
std::optional<FreqField> transmit_field(std::int64_t tx) {
  if (tx < 0 || tx >= kFreqDigitsLimit) return std::nullopt;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08lld", static_cast<long long>(tx));
  return read_freq_field(digits);
}

}  // namespace

std::optional<FreqBytes> OFFSET(const TRXCGLO& g, int PAGE, int BARPOS) {
  const auto f = datafiles::take_record_fields(entry_of(g, PAGE, BARPOS));
  const auto rx = read_freq_field(f.freqstring);
  if (!rx) return std::nullopt;
  const auto tx = transmit_field(datafiles::transmit_frequency(rx->units10hz, f.offset));
  if (!tx) return std::nullopt;
  return tx->freqset;
}

void SETUPSPLIT(Desk& d, int PAGE, int BARPOS, FreqBytes FREQSET) {
  const auto tx = OFFSET(d.g, PAGE, BARPOS);
  if (!tx) return;  // SETVFO has tested it: not reached
  link::CATSEND(d.cat, link::select_vfo(link::Vfo::B));
  link::CATSEND(d.cat, link::set_frequency(*tx));
  link::CATSEND(d.cat, link::select_vfo(link::Vfo::A));
  link::CATSEND(d.cat, link::set_frequency(FREQSET));
  if (!link::record::flag_set(d.g.UPDATE, link::record::flag::SPLIT))
    link::CATSEND(d.cat, link::cmd::SPLITTOG);
}

void SETVFO(Desk& d, int PAGE, int BARPOS) {
  const std::string_view entry = entry_of(d.g, PAGE, BARPOS);
  if (datafiles::is_empty_record(entry)) return;
  const auto f = datafiles::take_record_fields(entry);
  render::BoxFrequencyAlarm alarm(d.ui);

  // Everything is tested before anything is sent for the record.
  const auto rx = read_freq_field(f.freqstring);
  if (!rx) {
    FREQENTRYERROR(d.g, alarm);
    return;
  }
  CHECKFREQ(d.g, rx->mhz, alarm);
  if (d.g.FREQERRORFLAG) return;
  const bool repeater = f.offset == '+' || f.offset == '-';
  if (repeater) {
    const std::int64_t tx = datafiles::transmit_frequency(rx->units10hz, f.offset);
    CHECKFREQ(d.g, static_cast<double>(tx) / 100000.0, alarm);
    if (d.g.FREQERRORFLAG) return;
  }

  // A letter that names no mode sends no mode command: the VFO keeps its mode.
  if (const auto mode = link::mode_code(f.mode)) link::CATSEND(d.cat, link::set_mode(*mode));
  if (repeater) {
    SETUPSPLIT(d, PAGE, BARPOS, rx->freqset);
  } else if (f.offset == ' ') {
    link::CATSEND(d.cat, link::cmd::ACLR);
    link::CATSEND(d.cat, link::select_vfo(link::Vfo::A));
    link::CATSEND(d.cat, link::set_frequency(rx->freqset));
  }

  render::Console& con = d.ui.con;
  browser_window(con);
  render::colours(con, render::SFG);
  PRDFPAGE(d, PAGE, PAGE * 10 + BARPOS, 1);
  link::CATSEND(d.cat, link::cmd::CHECK);
  QUICKSTAT(d.ui, d.g);
  browser_window(con);
  con.go_to(1, BARPOS);
  render::PEEP(d.ui.sound(), 2000);
}

}  // namespace rig::screens
