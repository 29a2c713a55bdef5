// The answer to \dump_state: the radio's capabilities line by line, in the
// layout that Hamlib's network client (rigctl -m 2, Hamlib 4.5) reads at
// connect time. The frequency ranges come from the coverage test and the
// band-limits table for the station's fitted modules.
#pragma once

#include <string>
#include <vector>

#include "common/trxcglo.h"

namespace rig::rigctl {

// Hamlib's model number of the FT-767GX.
constexpr int kHamlibModel = 1009;

// The longest a client may wait for one answer, in milliseconds: a request
// waits at most kRequestWaitLimit for the radio, then its exchanges run. The
// client reads it from the dump and allows that long.
constexpr int kClientTimeoutMs = 6000;

// Lines without their line ends. `settings` adds the name=value lines and
// the closing "done" that clients which asked \chk_vfo first read after the
// fixed part.
std::vector<std::string> state_dump(const Station& station, bool settings);

}  // namespace rig::rigctl
