// The repeater offset rule: where a VFO record's transmit frequency lies from
// its receive frequency. The offset goes by the band of the receive frequency
// (bounds inclusive, in units of 10 Hz): 1 MHz below 144 MHz, 600 kHz from
// 144 to 148 MHz, 5 MHz from 420 to 450 MHz, none elsewhere. "+" puts the
// transmit frequency above the receive frequency, "-" below it.
#pragma once

#include <cstdint>

namespace rig::datafiles {

// The offset for a receive frequency, in units of 10 Hz.
std::int64_t repeater_offset(std::int64_t rx);

// The transmit frequency for the offset sign ("+" or "-"; any other sign
// gives rx itself). Below 1 MHz a "-" gives a negative frequency, which the
// coverage test rejects; so does 143.5 MHz with "+" (144.5 MHz: the 1 MHz of
// the receive frequency's own band, not 1.6 MHz), like its receive frequency.
std::int64_t transmit_frequency(std::int64_t rx, char sign);

}  // namespace rig::datafiles
