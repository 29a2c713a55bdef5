#include "rigctl/state_dump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "codec/bandplan.h"
#include "codec/ctcss.h"

namespace rig::rigctl {

namespace {

// Hamlib's mode bits: AM, CW, USB, LSB, RTTY (the radio's FSK), FM.
constexpr const char* kModes = "0x3f";
constexpr const char* kVfos = "0x3";  // VFO A and VFO B
constexpr const char* kAntCurrent = "0x80000000";
constexpr const char* kEnd = "0 0 0 0 0 0 0";  // end of a range list

struct TxBand {
  double lo, hi;  // MHz, the transmitter limits of the band-limits table
  int watts;
};
// The HF bands at 100 W; the 6 m, 2 m and 70 cm modules at 10 W.
constexpr TxBand kTxBands[] = {
    {1.5, 1.99999, 100},   {3.5, 3.99999, 100},   {7.0, 7.49999, 100},    {10.0, 10.49999, 100},
    {14.0, 14.49999, 100}, {18.0, 18.49999, 100}, {21.0, 21.49999, 100},  {24.0, 24.99999, 100},
    {28.0, 29.99999, 100}, {50.0, 53.99999, 10},  {144.0, 147.99999, 10}, {430.0, 439.99999, 10},
};

std::string hz(double mhz) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", std::round(mhz * 1e6));
  return buf;
}

std::string range(double lo, double hi, const std::string& power, const char* ant) {
  return hz(lo) + " " + hz(hi) + " " + kModes + " " + power + " " + kVfos + " " + ant;
}

}  // namespace

std::vector<std::string> state_dump(const Station& station, bool ptt_line) {
  const auto covered = covered_ranges(station);
  std::vector<std::string> out = {"1", std::to_string(kHamlibModel), "0"};

  for (const auto& [lo, hi] : covered) out.push_back(range(lo, hi, "-1 -1", "0x0"));
  out.push_back(kEnd);
  // Transmitting where the radio also tunes: a band outside the coverage
  // (70 cm without its module) is left out, a band cut by it is cut, down to
  // a single frequency where that is all the coverage leaves of it.
  for (const TxBand& b : kTxBands) {
    for (const auto& [lo, hi] : covered) {
      const double from = std::max(lo, b.lo), to = std::min(hi, b.hi);
      if (from <= to)
        out.push_back(range(from, to, "5000 " + std::to_string(b.watts * 1000), kAntCurrent));
    }
  }
  out.push_back(kEnd);

  out.push_back(std::string(kModes) + " 10");  // tuning step: 10 Hz in every mode
  out.push_back("0 0");
  // The normal passbands get_mode reports: the SSB filter for SSB, CW and
  // FSK, and the AM and FM filters.
  out.push_back("0x1e 2400");
  out.push_back("0x1 6000");
  out.push_back("0x20 15000");
  out.push_back("0 0");
  for (const char* line : {
           "0",    // max RIT
           "0",    // max XIT
           "0",    // max IF shift
           "0",    // announces
           "",     // preamps: none
           "",     // attenuators: none
           "0x0",  // functions it gets
           "0x0",  // functions it sets
           "0x0",  // levels it gets
           "0x0",  // levels it sets
           "0x0",  // parameters it gets
           "0x0",  // parameters it sets
       })
    out.push_back(line);

  out.push_back("vfo_ops=0x0");
  // With --ptt, Hamlib's "the rig keys itself" (RIG_PTT_RIG): the client
  // sends set_ptt here; it never learns of a line of ours to key itself.
  // Without, none (RIG_PTT_NONE). Hamlib 4.5's network client sends set_ptt
  // and get_ptt whatever this says.
  out.push_back(ptt_line ? "ptt_type=0x1" : "ptt_type=0x0");
  for (const char* line : {
           "targetable_vfo=0x0",
           "has_set_vfo=1",
           "has_get_vfo=1",
           "has_set_freq=1",
           "has_get_freq=1",
           "has_set_conf=0",
           "has_get_conf=0",
           "has_power2mW=0",
           "has_mW2power=0",
       })
    out.push_back(line);
  out.push_back("timeout=" + std::to_string(kClientTimeoutMs));
  out.push_back("rig_model=" + std::to_string(kHamlibModel));
  out.push_back(std::string("rigctld_version=rigdesk ") + RIG_VERSION);
  if (station.TONEENC) {
    // The tones set_ctcss_tone takes, in tenths of a hertz as Hamlib's list.
    std::vector<std::uint16_t> tones;
    for (const CtcssTone& t : ctcss_tones()) tones.push_back(t.tenths);
    std::sort(tones.begin(), tones.end());
    tones.erase(std::unique(tones.begin(), tones.end()), tones.end());
    std::string list = "ctcss_list=";
    for (const std::uint16_t t : tones)
      list += " " + std::to_string(t / 10) + "." + std::to_string(t % 10);
    out.push_back(list);
  }
  out.push_back("done");
  return out;
}

}  // namespace rig::rigctl
