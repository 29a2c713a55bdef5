// The station this build was configured for: the CMake cache variables
// RIG_MODULE6, RIG_MODULE2, RIG_MODULE70A, RIG_MODULE70B and RIG_TONEENC.
// Only the programs' start-up reads it, so the libraries and their tests
// work on whatever station they are given.
#pragma once

#include "common/station_config.h"
#include "common/trxcglo.h"

namespace rig {

inline constexpr Station kBuiltStation{RIG_MODULE6 != 0, RIG_MODULE2 != 0, RIG_MODULE70A != 0,
                                       RIG_MODULE70B != 0, RIG_TONEENC != 0};

}  // namespace rig
