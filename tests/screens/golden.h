// Whole screens compared with small golden text files (tests/screens/golden):
// the screen's text dump, box-drawing characters in plain ASCII. Run a test
// with RIG_UPDATE_GOLDEN=1 to write the file instead, then read it over
// before committing it.
#pragma once

#include <string>

#include "platform/screen.h"

namespace rig::screens::testing {

// Empty when the screen matches the file; otherwise what differs, line by
// line.
std::string golden_mismatch(const platform::Screen& screen, const std::string& name);

}  // namespace rig::screens::testing
