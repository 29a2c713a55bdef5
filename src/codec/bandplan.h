// The coverage test every frequency passes before it is sent to the radio,
// steered by the band modules fitted to the station. A rejection is shown by
// whoever implements FrequencyAlarm (the screen, or a console line).
#pragma once

#include <utility>
#include <vector>

#include "common/trxcglo.h"

namespace rig {

class FrequencyAlarm {
 public:
  virtual ~FrequencyAlarm() = default;
  virtual void frequency_error() = 0;
};

// Sets FREQERRORFLAG and raises the alarm.
void FREQENTRYERROR(TRXCGLO& g, FrequencyAlarm& alarm);

// Clears FREQERRORFLAG, then rejects (with one alarm) a frequency in MHz that
// the radio and its modules do not cover. Every comparison is strict: a
// frequency equal to a limit passes.
void CHECKFREQ(TRXCGLO& g, double freqtune, FrequencyAlarm& alarm);

// What CHECKFREQ passes for a station, as closed ranges in MHz of the radio's
// 10 Hz steps, lowest first, for those who tell others what the radio covers.
// A single frequency that passes alone (50.0 without the 6 m module) is a
// range of its own, from it to itself.
std::vector<std::pair<double, double>> covered_ranges(const Station& s);

}  // namespace rig
