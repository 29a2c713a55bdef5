// The operator's frequency typed in MHz ("145.03075", "7", ".5"), as the
// set-frequency screen reads it: its value for the coverage test, and the
// four FreqSet bytes its digits give. The digits are formed from the text,
// not from the value: three places for the whole megahertz, five decimals,
// anything past the fifth decimal dropped. An entry whose digits would spell
// another frequency than its value (one in exponent form, say, "1.4E1") is
// not sent: it gets the frequency alarm, as a frequency outside coverage
// does. The network's set-frequency request forms its bytes the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "codec/bandplan.h"
#include "codec/freq_forms.h"
#include "common/trxcglo.h"

namespace rig {

// Characters of an entry that are read; the rest of the line is dropped.
constexpr std::size_t kMhzEntryMax = 10;

struct MhzEntry {
  // The entry's value in MHz by the run time's conversion (0 when it is not
  // wholly a number): what CHECKFREQ tests.
  double freqtune = 0;
  // The frequency sent, in units of 10 Hz, and its FreqSet bytes; none when
  // the digits do not spell the entry's value.
  std::optional<std::uint32_t> units;
  FreqBytes freqset{};
};

// Reads the first kMhzEntryMax characters of `entry`; leading blanks are
// dropped before the digits are formed (" 14.2" gives what "14.2" gives).
MhzEntry read_mhz_entry(std::string_view entry);

// The set-frequency screen's whole test of an entry: CHECKFREQ on its value,
// then, if that passed, FREQENTRYERROR when its digits spell another
// frequency. Either way a rejection raises the alarm once and leaves
// FREQERRORFLAG set. The entry when it may be sent (units present).
std::optional<MhzEntry> accept_mhz_entry(TRXCGLO& g, std::string_view entry, FrequencyAlarm& alarm);

}  // namespace rig
