// The radio's CAT command frames: four parameter bytes, then the opcode, in
// the order they go on the line.
#pragma once

#include <cstdint>

#include "common/pstring.h"

namespace rig {

inline const STRING5 CATON{0x00, 0x00, 0x00, 0x00, 0x00};
inline const STRING5 CATOFF{0x00, 0x00, 0x00, 0x01, 0x00};
inline const STRING5 CHECK{0x00, 0x00, 0x00, 0x00, 0x01};
inline const STRING5 UP10HZ{0x00, 0x00, 0x00, 0x00, 0x02};
inline const STRING5 DN10HZ{0x00, 0x00, 0x00, 0x00, 0x03};
inline const STRING5 BANDUP{0x00, 0x00, 0x00, 0x00, 0x06};
inline const STRING5 BANDDN{0x00, 0x00, 0x00, 0x00, 0x07};
inline const STRING5 SPLITTOG{0x00, 0x00, 0x00, 0x30, 0x0A};
inline const STRING5 CLARTOG{0x00, 0x00, 0x00, 0x40, 0x0A};
inline const STRING5 MTOV{0x00, 0x00, 0x00, 0x50, 0x0A};
inline const STRING5 VTOM{0x00, 0x00, 0x00, 0x60, 0x0A};
inline const STRING5 SWAP{0x00, 0x00, 0x00, 0x70, 0x0A};
inline const STRING5 ACLR{0x00, 0x00, 0x00, 0x80, 0x0A};
inline const STRING5 ACKSTRING{0x00, 0x00, 0x00, 0x00, 0x0B};

// Three zero bytes: the front of most frames built at run time.
inline const std::string_view NUL3STRING{"\0\0\0", 3};

// Opcodes of the frames built at run time.
namespace opcode {
constexpr std::uint8_t PROGSTEP_UP = 0x04;
constexpr std::uint8_t PROGSTEP_DOWN = 0x05;
constexpr std::uint8_t SETFREQ = 0x08;
constexpr std::uint8_t VFOMR = 0x09;  // P4: 00 VFO A, 01 VFO B, 02 memory
constexpr std::uint8_t MULTI = 0x0A;  // channel, mode, band mode, split, ...
constexpr std::uint8_t TONE = 0x0C;
}  // namespace opcode

// NUL3STRING, the parameter byte, the opcode.
inline STRING5 build_frame(std::uint8_t p4, std::uint8_t op) {
  STRING5 f{0x00, 0x00, 0x00, p4, op};
  return f;
}

// Status bytes each kind of exchange reads back.
namespace reply {
constexpr int SHORT = 5;    // status byte and operating frequency
constexpr int CHANNEL = 8;  // ... with tone, mode, channel number
constexpr int VFOS = 26;    // ... with clarifier, VFO A, VFO B
constexpr int FULL = 86;    // ... with the ten memory channels
}  // namespace reply

}  // namespace rig
