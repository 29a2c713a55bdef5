// The repeater offset rule at its band edges and for each sign.
#include "datafiles/repeater_offset.h"

#include <gtest/gtest.h>

using namespace rig::datafiles;

TEST(RepeaterOffset, TransmitFrequencyByTheReceiveFrequencysBand) {
  struct Case {
    std::int64_t rx;
    char sign;
    std::int64_t tx;
  };
  const Case cases[] = {
      {14523000, '+', 14583000},  // 145.230 + 600 kHz
      {2962000, '-', 2862000},    // 29.620 - 1 MHz
      {44250000, '-', 43750000},  // 442.500 - 5 MHz
      {14669000, '-', 14609000},  // the two-metre example: 146.690 -> 146.090
      {14400000, '+', 14460000},  // 144.000 and 148.000 take 600 kHz
      {14800000, '-', 14740000}, {14399999, '+', 14499999},  // just below 144: 1 MHz
      {14800001, '+', 14800001},                             // above 148 and below 420: none
      {42000000, '+', 42500000},                             // 420.000 and 450.000 take 5 MHz
      {45000000, '-', 44500000}, {41999999, '-', 41999999},
      {45000001, '+', 45000001}, {22394000, '-', 22394000},  // 223.940: none
      {14350000, '+', 14450000},  // 143.5 "+": its own band's 1 MHz, not 1.6 MHz
      {55000, '-', -45000},       // 0.55 MHz "-": below zero
      {14669000, ' ', 14669000},  // simplex and any other sign: the receive frequency
      {14669000, '*', 14669000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(transmit_frequency(c.rx, c.sign), c.tx) << c.rx << ' ' << c.sign;
}
