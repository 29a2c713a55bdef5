// The coverage test: its boundaries under each module setting, one alarm per
// rejection, and the flag it leaves.
#include "codec/bandplan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace rig {
namespace {

// Counts the calls rather than noting that one came, so that a rejection raising two alarms fails
// the test.
struct CountingAlarm : FrequencyAlarm {
  int count = 0;
  void frequency_error() override { ++count; }
};

struct Verdict {
  // In MHz, as CHECKFREQ takes it.
  double f;
  bool passes;
};

// Runs every case on a fresh count and checks verdict, flag and alarm count.
void expect_verdicts(const Station& station, const std::vector<Verdict>& cases) {
  // One g serves all the cases while the alarm is new for each. The flag left by a rejection is
  // therefore still set when the next case starts, and a passing case must clear it.
  TRXCGLO g;
  g.station = station;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.f);
    CountingAlarm alarm;
    CHECKFREQ(g, c.f, alarm);
    // The flag means rejected, hence the negation.
    EXPECT_EQ(g.FREQERRORFLAG, !c.passes);
    EXPECT_EQ(alarm.count, c.passes ? 0 : 1);
  }
}

Station modules(bool m6, bool m2, bool m70a, bool m70b) {
  Station s;
  s.MODULE6 = m6;
  s.MODULE2 = m2;
  s.MODULE70A = m70a;
  s.MODULE70B = m70b;
  return s;
}

// The expected verdicts are those of a station with the 6 m and 2 m modules and neither 70 cm one.
// The limits themselves pass, and one step of 0.00001 MHz beyond them fails.
TEST(CheckFreq, DefaultStationPassesOnlyItsCoverage) {
  expect_verdicts(
      Station{},
      {{0.1, true},        {0.09, false},  {0.0, false},      {-14.2, false}, {29.99999, true},
       {30.0, false},      {50.0, true},   {52.0, true},      {54.0, true},   {54.00001, false},
       {143.99999, false}, {144.0, true},  {145.03075, true}, {148.0, true},  {148.00001, false},
       {435.0, false},     {449.9, false}, {449.99999, true}, {450.0, true},  {450.00001, false}});
}

TEST(CheckFreq, SixAndTwoMetreModulesGateTheirBands) {
  // Without the 6 m module only the inside of the band is refused: 50.0 itself still passes, and
  // so does the top from 53.99999 on.
  expect_verdicts(modules(false, true, false, false),
                  {{50.0, true}, {50.00001, false}, {52.0, false}, {53.99999, true}, {54.0, true}});
  // The upper limit here has four nines, not five, so 147.99995 passes although it lies below 148.
  expect_verdicts(modules(true, false, false, false), {{144.0, true},
                                                       {144.00001, false},
                                                       {147.9998, false},
                                                       {147.9999, true},
                                                       {147.99995, true},
                                                       {148.0, true}});
}

TEST(CheckFreq, SeventyCentimetreModulesUnderEachSetting) {
  // 70A alone opens nothing: the wider rule still rejects below 449.99999.
  expect_verdicts(modules(true, true, true, false),
                  {{435.0, false}, {445.0, false}, {449.99999, true}});
  // 70B alone opens the band from 439.99999 up. Below that, the rule tied to the absent 70A still
  // rejects, as 435.0 shows.
  expect_verdicts(modules(true, true, false, true),
                  {{435.0, false}, {439.99999, true}, {445.0, true}, {450.0, true}});
  // With both fitted no rule is left between 148 and 450, so even 223.94, outside the 70 cm band,
  // passes.
  expect_verdicts(modules(true, true, true, true),
                  {{148.00001, true}, {223.94, true}, {435.0, true}, {450.00001, false}});
}

// The first check is an ASSERT because a flag that was never set would make the later check for a
// cleared one prove nothing. The count stays at 1, since a pass raises no alarm.
TEST(CheckFreq, PassClearsTheFlagLeftByARejection) {
  TRXCGLO g;
  CountingAlarm alarm;
  CHECKFREQ(g, 30.0, alarm);
  ASSERT_TRUE(g.FREQERRORFLAG);
  CHECKFREQ(g, 14.2, alarm);
  EXPECT_FALSE(g.FREQERRORFLAG);
  EXPECT_EQ(alarm.count, 1);
}

// NaN compares false with every limit, so a chain of tests that only looks for values out of
// bounds would let it through. It needs its own case.
TEST(CheckFreq, NotANumberIsRejectedOnce) {
  expect_verdicts(Station{}, {{std::numeric_limits<double>::quiet_NaN(), false},
                              {std::numeric_limits<double>::infinity(), false}});
}

TEST(CoveredRanges, AreWhatTheCoverageTestPassesUnderEachSetting) {
  using R = std::vector<std::pair<double, double>>;
  EXPECT_EQ(covered_ranges(modules(true, true, false, false)),
            (R{{0.1, 29.99999}, {50.0, 54.0}, {144.0, 148.0}, {449.99999, 450.0}}));
  // 50.0 and 144.0 pass alone; the 2 m top's four nines leave 147.9999 to 148.
  EXPECT_EQ(covered_ranges(modules(false, false, false, false)), (R{{0.1, 29.99999},
                                                                    {50.0, 50.0},
                                                                    {53.99999, 54.0},
                                                                    {144.0, 144.0},
                                                                    {147.9999, 148.0},
                                                                    {449.99999, 450.0}}));
  // What touches is joined: 144 to 148 and the stretch above it come back as one range, not as two
  // meeting at 148.
  EXPECT_EQ(covered_ranges(modules(true, true, true, true)),
            (R{{0.1, 29.99999}, {50.0, 54.0}, {144.0, 450.0}}));
  EXPECT_EQ(covered_ranges(modules(true, true, false, true)),
            (R{{0.1, 29.99999}, {50.0, 54.0}, {144.0, 148.0}, {439.99999, 450.0}}));
  // The first 70 cm module alone: the second's rule still rejects 148 to 449.99999.
  EXPECT_EQ(covered_ranges(modules(true, true, true, false)),
            (R{{0.1, 29.99999}, {50.0, 54.0}, {144.0, 148.0}, {449.99999, 450.0}}));
}

TEST(CoveredRanges, HoldExactlyWhatPassesUnderEverySetting) {
  // Each of the four low bits fits one module, so 0 to 15 covers all the combinations. For
  // example, 5 fits MODULE6 and MODULE70A.
  for (int bits = 0; bits < 16; ++bits) {
    const Station s = modules(bits & 1, bits & 2, bits & 4, bits & 8);
    TRXCGLO g;
    g.station = s;
    CountingAlarm alarm;
    // Reads the verdict from the flag. One g can be reused for all the probes because each call
    // either sets the flag or clears it.
    const auto passes = [&](double mhz) {
      CHECKFREQ(g, mhz, alarm);
      return !g.FREQERRORFLAG;
    };
    SCOPED_TRACE(bits);
    const auto ranges = covered_ranges(s);
    // Each limit of the rules, and the steps beside it, is in a range exactly
    // when it passes: nothing left out, nothing made up.
    for (const double limit : {0.1, 29.99999, 50.0, 53.99999, 54.0, 144.0, 147.9999, 148.0,
                               439.99999, 449.99999, 450.0}) {
      // A step of 0.00001 MHz is 10 Hz, the unit the digit forms count in.
      for (const double f : {limit - 0.00001, limit, limit + 0.00001}) {
        bool in = false;
        // The 1e-9 absorbs the rounding in limit plus or minus a step. It is far smaller than the
        // step, so it cannot pull a neighbouring frequency into a range.
        for (const auto& [lo, hi] : ranges) in = in || (lo <= f + 1e-9 && f - 1e-9 <= hi);
        EXPECT_EQ(in, passes(f)) << f;
      }
    }
    // The reverse check: both ends pass and the next step outwards fails, so no range is cut short
    // or split in two. A single frequency such as 50.0 to 50.0 is a valid range here.
    for (const auto& [lo, hi] : ranges) {
      SCOPED_TRACE(std::to_string(lo) + " to " + std::to_string(hi));
      EXPECT_LE(lo, hi);
      EXPECT_TRUE(passes(lo));
      EXPECT_TRUE(passes(hi));
      EXPECT_FALSE(passes(lo - 0.00001));
      EXPECT_FALSE(passes(hi + 0.00001));
    }
  }
}

TEST(FreqEntryError, SetsTheFlagAndRaisesTheAlarm) {
  TRXCGLO g;
  CountingAlarm alarm;
  FREQENTRYERROR(g, alarm);
  EXPECT_TRUE(g.FREQERRORFLAG);
  EXPECT_EQ(alarm.count, 1);
}

}  // namespace
}  // namespace rig
