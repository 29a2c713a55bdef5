#include "rigctl/sets.h"

#include "codec/bandplan.h"
#include "codec/ctcss.h"
#include "codec/mhz_entry.h"
#include "link/status_record.h"
#include "rigctl/errors.h"
#include "rigctl/radio_terms.h"

namespace rig::rigctl {

namespace {

namespace rec = link::record;

// A network request's frequency outside the coverage is refused with an
// error number; nothing is shown on the screen for it.
class NoAlarm final : public FrequencyAlarm {
 public:
  void frequency_error() override {}
};

// A frequency in Hz that the set-frequency screen would send for this
// station, as its entry in MHz.
std::optional<std::string> sendable(std::string_view hz, const Station& station) {
  auto mhz = mhz_entry_of_hz(hz);
  if (!mhz) return std::nullopt;
  TRXCGLO scratch;
  scratch.station = station;
  NoAlarm quiet;
  if (!accept_mhz_entry(scratch, *mhz, quiet)) return std::nullopt;
  return mhz;
}

link::CatCommand frequency_command(std::string_view hz) {
  return link::set_frequency(read_mhz_entry(*mhz_entry_of_hz(hz)).freqset);
}

// A mode and, if given, a passband: any whole number (Hamlib's 0 for the
// normal width, -1 for no change), since the radio has no passband command.
bool mode_arguments(const std::vector<std::string>& a, std::size_t at) {
  if (a.size() <= at || !mode_code_of(a[at])) return false;
  return a.size() <= at + 1 || whole_number(a[at + 1]).has_value();
}

std::optional<int> bad_unless(bool ok) {
  if (ok) return std::nullopt;
  return err::INVALID;
}

// The transmit side: the other VFO selected, `set` on it, the VFO in use
// selected back whatever happens.
int on_transmit_vfo(const STRING86& record, std::initializer_list<link::CatCommand> set,
                    Plan& out) {
  const link::Vfo in_use = vfo_in_use(record);
  out.steps.push_back(link::select_vfo(transmit_vfo(record)));
  out.steps.insert(out.steps.end(), set);
  out.finally = link::select_vfo(in_use);
  return err::OK;
}

}  // namespace

std::optional<int> check_set_freq(const Request& r, const Station& s) {
  return bad_unless(sendable(r.args.at(0), s).has_value());
}

int plan_set_freq(const Request& r, const STRING86&, Plan& out) {
  // The VFO in use: no switch to VFO A as the screen makes.
  out.steps.push_back(frequency_command(r.args.at(0)));
  return err::OK;
}

std::optional<int> check_set_mode(const Request& r, const Station&) {
  return bad_unless(mode_arguments(r.args, 0));
}

int plan_set_mode(const Request& r, const STRING86&, Plan& out) {
  out.steps.push_back(link::set_mode(*mode_code_of(r.args.at(0))));
  return err::OK;
}

std::optional<int> check_set_vfo(const Request& r, const Station&) {
  std::optional<link::Vfo> v;
  if (!read_vfo(r.args.at(0), v, true)) return err::INVALID;
  if (!v) return err::OK;  // the VFO in use is in use
  return std::nullopt;
}

int plan_set_vfo(const Request& r, const STRING86& record, Plan& out) {
  std::optional<link::Vfo> v;
  read_vfo(r.args.at(0), v, true);
  if (v && *v != vfo_in_use(record)) out.steps.push_back(link::select_vfo(*v));
  return err::OK;
}

std::optional<int> check_set_split_vfo(const Request& r, const Station&) {
  const auto& a = r.args;
  if (a.at(0) != "0" && a.at(0) != "1") return err::INVALID;
  std::optional<link::Vfo> v;
  if (a.size() > 1 && !read_vfo(a[1], v, false)) return err::INVALID;
  return std::nullopt;
}

int plan_set_split_vfo(const Request& r, const STRING86& record, Plan& out) {
  const bool split = r.args.at(0) == "1";
  std::optional<link::Vfo> tx;
  if (r.args.size() > 1) read_vfo(r.args[1], tx, false);
  if (split && tx) {
    // Receiving on the other VFO is what sends on this one.
    const link::Vfo rx = *tx == link::Vfo::A ? link::Vfo::B : link::Vfo::A;
    if (vfo_in_use(record) != rx) out.steps.push_back(link::select_vfo(rx));
  }
  // The radio only toggles split.
  if (split != rec::flag_set(record, rec::flag::SPLIT)) out.steps.push_back(link::cmd::SPLITTOG);
  return err::OK;
}

std::optional<int> check_set_split_freq(const Request& r, const Station& s) {
  return bad_unless(sendable(r.args.at(0), s).has_value());
}

int plan_set_split_freq(const Request& r, const STRING86& record, Plan& out) {
  return on_transmit_vfo(record, {frequency_command(r.args.at(0))}, out);
}

std::optional<int> check_set_split_mode(const Request& r, const Station&) {
  return bad_unless(mode_arguments(r.args, 0));
}

int plan_set_split_mode(const Request& r, const STRING86& record, Plan& out) {
  return on_transmit_vfo(record, {link::set_mode(*mode_code_of(r.args.at(0)))}, out);
}

std::optional<int> check_set_split_freq_mode(const Request& r, const Station& s) {
  return bad_unless(sendable(r.args.at(0), s).has_value() && mode_arguments(r.args, 1));
}

int plan_set_split_freq_mode(const Request& r, const STRING86& record, Plan& out) {
  return on_transmit_vfo(
      record, {frequency_command(r.args.at(0)), link::set_mode(*mode_code_of(r.args.at(1)))}, out);
}

namespace {

// Hamlib's tone in tenths of a hertz as the tone screen's entry ("885" is
// "88.5"): the standard tone, or the high-Q one where only that exists.
std::optional<CtcssTone> tone_of(std::string_view tenths) {
  const auto n = whole_number(tenths);
  if (!n || *n <= 0 || *n > 9999) return std::nullopt;
  return read_tone_entry(std::to_string(*n / 10) + "." + std::to_string(*n % 10)).tone;
}

}  // namespace

std::optional<int> check_set_ctcss_tone(const Request& r, const Station&) {
  return bad_unless(tone_of(r.args.at(0)).has_value());
}

int plan_set_ctcss_tone(const Request& r, const STRING86&, Plan& out) {
  const CtcssTone t = *tone_of(r.args.at(0));
  out.steps.push_back(link::set_tone(t.tenths, t.high_q));
  return err::OK;
}

std::optional<int> check_set_ptt(const Request& r, const Station&) {
  const std::string& a = r.args.at(0);
  return bad_unless(a == "0" || a == "1" || a == "2" || a == "3");
}

bool ptt_keys(const Request& r) {
  return r.args.at(0) != "0";
}

}  // namespace rig::rigctl
