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

// The longest a client may wait for one answer, in milliseconds: a set waits
// at most kSetWaitLimit (server.h) for the operator's screen, then its bracket
// runs. The client reads it from the dump and allows that long.
constexpr int kClientTimeoutMs = 15000;

// Lines without their line ends: the fixed part, then the name=value lines
// and the closing "done" that Hamlib 4 reads after it (rigctld 4.5 sends them
// once any client has asked \chk_vfo; here on every connection). `ptt_line`:
// --ptt gave a line, so set_ptt is there.
std::vector<std::string> state_dump(const Station& station, bool ptt_line);

}  // namespace rig::rigctl
