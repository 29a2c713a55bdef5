// Tuning the radio to the VFO record under the browser's bar: VFO A on the
// receive frequency, or with a repeater offset sign split operation (VFO A
// receive, VFO B transmit), each VFO in the record's mode. Nothing is sent for a record
// unless its receive frequency and, for a repeater, its transmit frequency
// both pass the coverage test.
#pragma once

#include <optional>

#include "codec/freq_forms.h"
#include "screens/desk.h"

namespace rig::screens {

// Entry page x 10 + barpos of MEMARRAY. Afterwards the record's line is
// drawn in SFG on DBG, the full status read back (CHECK) and the quick status
// drawn; the browser window is set again, the cursor at (1, barpos), and a
// 2000 Hz peep sounds. An empty record does nothing at all. Returns false
// when an exchange failed (the command error screen has cleared the work
// window), true otherwise, also when nothing was sent.
bool SETVFO(Desk& d, int page, int barpos);

// VFO B to the transmit frequency, VFO A to rx, each followed by mode
// when there is one, and split on unless the radio says it is on already.
// Returns whether every exchange succeeded.
bool SETUPSPLIT(Desk& d, int page, int barpos, FreqBytes rx,
                std::optional<std::uint8_t> mode = std::nullopt);

// The transmit frequency's frequency-set bytes for the record's offset sign;
// nothing when the record holds no frequency or the transmit frequency
// cannot be written in eight digits (below zero).
std::optional<FreqBytes> OFFSET(const TRXCGLO& g, int page, int barpos);

}  // namespace rig::screens
