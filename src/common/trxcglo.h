// The run-time state of both programs in one block. Every procedure is given
// the TRXCGLO it works on; there is no process-wide instance, so a test can run
// as many independent radios and screens as it likes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/pstring.h"
#include "platform/time.h"

namespace rig {

// The receive ring: slots 0 to 1023 in use; slot 1024 is only ever cleared.
using CIRCBUFFER = std::array<std::uint8_t, 1025>;

// The link and status variables that start-up clears in one go.
struct LinkStatusBlock {
  CIRCBUFFER BUFFER{};
  std::int16_t LASTSAVED = 0;  // slot written last by the receiver
  std::int16_t LASTREAD = 0;   // slot read last by INCHAR
  // Bytes stored and not yet read. The ring itself never looks at it; the
  // exchange does, so that a reply shorter than expected is noticed instead
  // of being filled from stale slots.
  std::int32_t UNREAD = 0;

  std::int16_t COMPORT = 0;
  std::int16_t COMVEC = 0;
  std::int16_t IRQM = 0;

  bool QUITFLAG = false;
  bool DOWNFLAG = false;
  std::uint8_t TICCOUNT = 0;

  STRING5 INST;                         // command of the last exchange
  std::array<std::uint8_t, 5> ECHO{};   // its echo
  std::array<std::uint8_t, 86> LIFO{};  // reply bytes in order of arrival
  STRING86 UPDATE;                      // the status record, in record order
  // When UPDATE was last written, so that a client of the network server can
  // be answered from a record that is still fresh.
  platform::Instant UPDATED_AT{0};
  // The last exchange went through whole: UPDATE is its reply.
  bool LASTOK = false;
  // When the last byte came in (or the port was opened), so that what is
  // still on the line can be waited out before CAT on.
  platform::Instant RECEIVED_AT{0};

  PString<76> TRXCMEMFILEPARAMS;  // line buffer of the data-file readers
};

// Fitted options of the station. A default Station is the usual one (6 m
// and 2 m modules, no 70 cm, no tone encoder); the programs set the station
// they were built for at start-up (common/built_station.h).
struct Station {
  bool MODULE6 = true;
  bool MODULE2 = true;
  bool MODULE70A = false;
  bool MODULE70B = false;
  bool TONEENC = false;
  friend bool operator==(const Station&, const Station&) = default;
};

struct TRXCGLO : LinkStatusBlock {
  std::uint16_t COMBASE = 0x3F8;
  std::uint16_t SCREENSEG = 0xB800;

  std::int16_t TIMEZONE = 5;   // hours from local time to UTC
  std::int16_t TZMINUTES = 0;  // minutes beyond them, for a zone such as +5:30
  std::string TZ = " EST ";
  bool CLOCKFLAG = true;  // false while a CAT exchange is on the line

  bool FREQERRORFLAG = false;
  // A network client keeps the transmitter keyed through --ptt's line; the
  // quick status shows it.
  bool REMOTEPTT = false;

  // VFO records of the data-file browser, each up to 70 characters.
  std::array<PString<70>, 100> MEMARRAY{};

  Station station;
};

// Clears the link and status block; everything outside it keeps its value.
inline void ZEROVARIABLES(TRXCGLO& g) {
  static_cast<LinkStatusBlock&>(g) = LinkStatusBlock{};
}

// Port selection: COM1 by default, COM2 with the "/2" switch.
struct PortSelection {
  std::int16_t COMPORT;
  std::uint16_t COMBASE;
  std::int16_t COMVEC;
  std::int16_t IRQM;
  const char* device;  // the Linux device that stands for the port
};
inline constexpr PortSelection COM1{1, 0x3F8, 0x0C, 0x10, "/dev/ttyS0"};
inline constexpr PortSelection COM2{2, 0x2F8, 0x0B, 0x08, "/dev/ttyS1"};

inline void select_port(TRXCGLO& g, const PortSelection& p) {
  g.COMPORT = p.COMPORT;
  g.COMBASE = p.COMBASE;
  g.COMVEC = p.COMVEC;
  g.IRQM = p.IRQM;
}

}  // namespace rig
