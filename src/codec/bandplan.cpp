#include "codec/bandplan.h"

#include <array>
#include <cmath>
#include <memory>

namespace rig {
namespace {

// Limits in MHz. The 2 m top has four nines where the other tops have five,
// so 147.99990 to 148.0 passes even without the 2 m module.
constexpr double kLowest = 0.1;
constexpr double kHfTop = 29.99999;
constexpr double k6mBottom = 50.0;
constexpr double k6mTop = 53.99999;
constexpr double k6mEnd = 54.0;
constexpr double k2mBottom = 144.0;
constexpr double k2mTop = 147.9999;
constexpr double k2mEnd = 148.0;
constexpr double k70aTop = 439.99999;
constexpr double k70bTop = 449.99999;
constexpr double kHighest = 450.0;

// Every limit the rules compare with, in order: between two neighbours the
// verdict cannot change.
constexpr std::array<double, 11> kLimits = {kLowest, kHfTop, k6mBottom, k6mTop,  k6mEnd,  k2mBottom,
                                            k2mTop,  k2mEnd, k70aTop,   k70bTop, kHighest};

class NoAlarm final : public FrequencyAlarm {
 public:
  void frequency_error() override {}
};

bool between(double lo, double f, double hi) {
  return lo < f && f < hi;
}

}  // namespace

void FREQENTRYERROR(TRXCGLO& g, FrequencyAlarm& alarm) {
  g.FREQERRORFLAG = true;
  alarm.frequency_error();
}

void CHECKFREQ(TRXCGLO& g, double f, FrequencyAlarm& alarm) {
  const Station& s = g.station;
  g.FREQERRORFLAG = false;
  // Not a frequency at all (no comparison would hold for it).
  if (!std::isfinite(f)) {
    FREQENTRYERROR(g, alarm);
    return;
  }
  if (f < kLowest) FREQENTRYERROR(g, alarm);
  if (between(kHfTop, f, k6mBottom)) FREQENTRYERROR(g, alarm);
  if (between(k6mBottom, f, k6mTop) && !s.MODULE6) FREQENTRYERROR(g, alarm);
  if (between(k6mEnd, f, k2mBottom)) FREQENTRYERROR(g, alarm);
  if (between(k2mBottom, f, k2mTop) && !s.MODULE2) FREQENTRYERROR(g, alarm);
  if (between(k2mEnd, f, k70aTop) && !s.MODULE70A) FREQENTRYERROR(g, alarm);
  // Overlaps the rule above; skipped once that has rejected, so one alarm.
  if (!g.FREQERRORFLAG && between(k2mEnd, f, k70bTop) && !s.MODULE70B) FREQENTRYERROR(g, alarm);
  if (f > kHighest) FREQENTRYERROR(g, alarm);
}

std::vector<std::pair<double, double>> covered_ranges(const Station& s) {
  auto g = std::make_unique<TRXCGLO>();
  g->station = s;
  NoAlarm quiet;
  const auto passes = [&](double mhz) {
    CHECKFREQ(*g, mhz, quiet);
    return !g->FREQERRORFLAG;
  };
  // In the radio's steps of 10 Hz: each limit alone, and the steps strictly
  // between two limits, whose verdict is one. A limit may pass where the
  // stretches beside it do not (50.0 without the 6 m module).
  const auto steps = [](double mhz) { return std::llround(mhz * 100000); };
  std::vector<std::pair<long long, long long>> pieces;
  const auto add = [&](long long lo, long long hi) {
    if (!pieces.empty() && pieces.back().second + 1 == lo)
      pieces.back().second = hi;
    else
      pieces.emplace_back(lo, hi);
  };
  for (std::size_t i = 0; i < kLimits.size(); ++i) {
    if (passes(kLimits[i])) add(steps(kLimits[i]), steps(kLimits[i]));
    if (i + 1 == kLimits.size()) break;
    const long long lo = steps(kLimits[i]) + 1, hi = steps(kLimits[i + 1]) - 1;
    if (lo <= hi && passes((kLimits[i] + kLimits[i + 1]) / 2)) add(lo, hi);
  }
  std::vector<std::pair<double, double>> out;
  for (const auto& [lo, hi] : pieces)
    out.emplace_back(static_cast<double>(lo) / 100000, static_cast<double>(hi) / 100000);
  return out;
}

}  // namespace rig
