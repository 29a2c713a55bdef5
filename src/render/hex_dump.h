// Raw bytes in hexadecimal on the console, for the command error screen: the
// command that was sent and the echo that came back.
#pragma once

#include <array>
#include <cstdint>

#include "common/pstring.h"
#include "render/console.h"

namespace rig::render {

// Two upper-case hexadecimal digits at the cursor in the current colours.
void WRITEHEX(Console& con, std::uint8_t value);

// At (col, row) in SFG on DBG, each byte of frame as two hexadecimal digits
// and a blank: "00 00 00 00 01 " for CHECK. Leaves SFG on DBG.
void WHATWASTHAT(Console& con, const STRING5& frame, int col, int row);
// The same for the five echo bytes of an exchange (TRXCGLO::ECHO).
void WHATWASTHAT(Console& con, const std::array<std::uint8_t, 5>& frame, int col, int row);

}  // namespace rig::render
