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

std::optional<FreqBytes> OFFSET(const TRXCGLO& g, int page, int barpos) {
  const auto f = datafiles::take_record_fields(entry_of(g, page, barpos));
  const auto rx = read_freq_field(f.freqstring);
  if (!rx) return std::nullopt;
  const auto tx = transmit_field(datafiles::transmit_frequency(rx->units10hz, f.offset));
  if (!tx) return std::nullopt;
  return tx->freqset;
}

bool SETUPSPLIT(Desk& d, int page, int barpos, FreqBytes rx, std::optional<std::uint8_t> mode) {
  const auto tx = OFFSET(d.g, page, barpos);
  if (!tx) return true;  // SETVFO has tested it: not reached
  // Each VFO keeps a mode of its own and the mode command sets the one in
  // use: it follows each VFO's frequency, or the transmit side keeps
  // whatever mode VFO B had.
  const auto tune = [&](link::Vfo vfo, FreqBytes freq) {
    bool ok = link::CATSEND(d.cat, link::select_vfo(vfo));
    ok &= link::CATSEND(d.cat, link::set_frequency(freq));
    if (mode) ok &= link::CATSEND(d.cat, link::set_mode(*mode));
    return ok;
  };
  bool ok = tune(link::Vfo::B, *tx);
  ok &= tune(link::Vfo::A, rx);
  if (!link::record::flag_set(d.g.UPDATE, link::record::flag::SPLIT))
    ok &= link::CATSEND(d.cat, link::cmd::SPLITTOG);
  return ok;
}

bool SETVFO(Desk& d, int page, int barpos) {
  const std::string_view entry = entry_of(d.g, page, barpos);
  if (datafiles::is_empty_record(entry)) return true;
  const auto f = datafiles::take_record_fields(entry);
  render::BoxFrequencyAlarm alarm(d.ui);

  // Everything is tested before anything is sent for the record.
  const auto rx = read_freq_field(f.freqstring);
  if (!rx) {
    FREQENTRYERROR(d.g, alarm);
    return true;
  }
  CHECKFREQ(d.g, rx->mhz, alarm);
  if (d.g.FREQERRORFLAG) return true;
  const bool repeater = f.offset == '+' || f.offset == '-';
  if (repeater) {
    const std::int64_t tx = datafiles::transmit_frequency(rx->units10hz, f.offset);
    CHECKFREQ(d.g, static_cast<double>(tx) / 100000.0, alarm);
    if (d.g.FREQERRORFLAG) return true;
  }

  // A letter that names no mode sends no mode command: the VFO keeps its
  // mode. The mode goes to each VFO after it is selected and tuned.
  const std::optional<std::uint8_t> mode = link::mode_code(f.mode);
  bool ok = true;
  if (repeater) {
    ok = SETUPSPLIT(d, page, barpos, rx->freqset, mode);
  } else if (f.offset == ' ') {
    ok = link::CATSEND(d.cat, link::cmd::ACLR);
    ok &= link::CATSEND(d.cat, link::select_vfo(link::Vfo::A));
    ok &= link::CATSEND(d.cat, link::set_frequency(rx->freqset));
    if (mode) ok &= link::CATSEND(d.cat, link::set_mode(*mode));
  } else if (mode) {
    ok = link::CATSEND(d.cat, link::set_mode(*mode));  // on the VFO in use
  }

  render::Console& con = d.ui.con;
  browser_window(con);
  render::colours(con, render::SFG);
  PRDFPAGE(d, page, page * 10 + barpos, 1);
  ok &= link::CATSEND(d.cat, link::cmd::CHECK);
  QUICKSTAT(d.ui, d.g);
  browser_window(con);
  con.go_to(1, barpos);
  render::PEEP(d.ui.sound(), 2000);
  return ok;
}

}  // namespace rig::screens
