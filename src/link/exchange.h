// One CAT exchange: the command out, its echo back and compared, the
// acknowledgement out, and the first N bytes of the status record back (last
// byte first) into UPDATE. An exchange that fails is reported where it
// happens, through the ExchangeReporter the caller gives, and the caller goes
// on with its next command.
//
// Unlike the bare ring, the exchange notices when fewer bytes arrived than it
// is about to read: with no radio attached, a freshly cleared ring would
// otherwise make the all-zero CATON "echo" correctly and turn UPDATE into 86
// zero bytes, and a short reply would be padded from stale slots.
//
// The radio's own documentation lists shorter replies than the programs ask
// for (5 bytes after ACLR and swap, 68 after VFO to memory), and either kind
// of radio must work. So a reply that stops short, once the line has gone
// quiet, is the radio's whole answer: UPDATE holds those k bytes with length
// k, and the exchange succeeds. Only a good echo followed by no reply byte at
// all fails.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/pstring.h"
#include "common/trxcglo.h"
#include "link/commands.h"
#include "link/serial_driver.h"

namespace rig::link {

struct ExchangeFailure {
  enum class Kind {
    WrongEcho,  // five bytes came back but differ from the command
    NoAnswer,   // nothing came back for the command
    ShortEcho,  // fewer than five echo bytes
    NoReply,    // a good echo, then not one status byte after the acknowledgement
  };
  Kind kind = Kind::WrongEcho;
  int expected = 0;  // bytes the failing phase reads (5, or N for the reply)
  int arrived = 0;   // bytes that had arrived when it read them
};

// One line that says what happened: "Bad echo from radio", "No answer from
// radio", "Short echo from radio (3 of 5 bytes)", "No reply from radio after
// the acknowledgement".
std::string describe(const ExchangeFailure& f);

// How a program shows a failed exchange. CATSEND calls exchange_failed() with
// INST and ECHO set and the ring not yet flushed, then flushes the ring, then
// calls after_flush(); CLOCKFLAG comes back only after that. The full-screen
// program draws its error screen in the first and waits for its key in the
// second; the loader writes its console line.
class ExchangeReporter {
 public:
  virtual ~ExchangeReporter() = default;
  virtual void exchange_failed(const TRXCGLO& g, const ExchangeFailure& f) = 0;
  virtual void after_flush() {}
};

// Everything an exchange needs.
struct CatLink {
  Port port;
  ExchangeReporter& reporter;
  // The loader's exchange has no clock to hold still and leaves CLOCKFLAG alone.
  bool leave_clock_flag = false;
  // What went wrong in the last exchange, if it failed (set by CATSEND).
  std::optional<ExchangeFailure> last_failure{};
};

// Pause in reply bytes after the command: room for the five echo bytes and more.
constexpr int kEchoWait = 15;
constexpr int kEchoLength = 5;

// The fixed pauses assume bytes come in on time, as they did from a UART on
// the bus. A USB adapter holds received bytes for its latency timer (16 ms on
// common chips) and a loaded machine can wake the other end late, so when the
// pause ends with bytes still missing the exchange waits up to this long more
// for them before it counts them as missing. Exchanges that arrive on time
// keep their exact pauses.
constexpr platform::Duration kLateByteGrace = platform::ms(100);

// An echo or reply still short when its pause is over: a first missing byte
// is waited for up to kLateByteGrace; once bytes are coming, each further one
// is waited for until the line has been quiet for a gap, so that a radio
// slower than the pauses allow (12 ms a byte, against the 3 ms a byte of the
// pause) is read whole however long its answer takes, while bytes that are in
// by the pause's end cost nothing more. When what has come is the shorter
// answer the radio's documentation gives for the command
// (CatCommand::documented_short), a quiet gap of a little over four byte
// times of 2.29 ms at 4800 baud 8N2 since its last byte ends it (or two of
// the gaps seen between the late bytes, for a radio that slow): a radio that
// answers 68 bytes to an 86-byte read, in long before the pause's end, costs
// nothing more than the fixed pause.
constexpr platform::Duration kQuietGap = platform::ms(10);
// Any other count is waited on for longer than a USB adapter's latency timer
// (16 ms on common chips), which hands the bytes over in bursts that far
// apart: seven bytes of an eight-byte reply in one burst and the eighth in
// the next are one reply, not a short one and a stray byte that spoils the
// next echo. It is also the slowest radio read whole: one slower than a byte
// in 32 ms has stopped answering.
constexpr platform::Duration kAdapterQuietGap = platform::ms(32);

// Before CAT on (CatCommand::drain_first) the line must have been quiet this
// long, waited for at most kDrainLimit; what came is then dropped. A
// program killed in the middle of an exchange leaves the rest of the radio's
// answer on the line for the next one.
constexpr platform::Duration kDrainQuiet = kAdapterQuietGap;
constexpr platform::Duration kDrainLimit = platform::ms(1000);

// A final CAT off that failed is sent again up to this many times, each once
// the line has been quiet for kRetryQuiet (waited for at most
// kRetryQuietLimit) and the ring emptied: whatever spoiled it has then passed.
constexpr int kCatOffRetries = 3;
constexpr platform::Duration kRetryQuiet = platform::ms(100);
constexpr platform::Duration kRetryQuietLimit = platform::ms(2000);

// One exchange (see the top of this file): the command's frame, then its
// reply of command.reply status bytes, 1 to 86 (larger values read 86), or
// fewer when the radio sends fewer. Returns whether the exchange succeeded;
// the system's callers go on either way. Throws PortLost when the line goes
// away. A first stop request made while the exchange is on the line waits
// for its end (StopDeferral), and throws from the next wait after it (the
// failure report's, if any); one pending when it starts throws StopRequested
// before anything is sent. CLOCKFLAG is set again on every way out.
bool CATSEND(CatLink& link, const CatCommand& command);

// CAT off at the end of a run (command: CATOFF), retried as above; each
// failed try is reported as any failed exchange is. Returns whether the radio
// confirmed it (one try went through whole). The retries go out whatever
// stop requests come meanwhile (a first one is taken up as the shutdown's:
// begin_shutdown()); only the request that leaves at once ends them, with
// StopRequested. first_try, when given, tells whether the first try went
// through.
bool final_cat_off(CatLink& link, const CatCommand& command = cmd::CATOFF,
                   bool* first_try = nullptr);
// The retries alone, after a first try that failed.
bool retry_cat_off(CatLink& link, const CatCommand& command = cmd::CATOFF);

// Waits until no byte has come for `quiet` (at most `limit` in all), then
// empties the ring. Returns the bytes dropped.
int drain_line(const Port& p, platform::Duration quiet, platform::Duration limit);

// The characters of lifo in reverse order, same length.
STRING86 FIFO(const STRING86& lifo);

// The five echo bytes of the last exchange, as a command.
STRING5 echo_string(const TRXCGLO& g);

// The text the error screen shows for a command: each byte as two upper-case
// hex digits and a blank ("00 00 00 00 01 " for CHECK).
std::string whatwasthat_text(std::string_view param);

}  // namespace rig::link
