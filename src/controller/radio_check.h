// rigdesk --check: the exchanges of the program's start-up and shutdown (CAT
// on, ACLR, CAT off) sent once through CATSEND, with every byte on the line
// recorded; then a few lines saying what answered (each echo, the reply
// lengths the radio really sent, the time per byte, the radio's frequency and
// mode) and a verdict with what to do when something failed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/trxcglo.h"
#include "link/commands.h"
#include "link/exchange.h"
#include "platform/scheduler.h"
#include "platform/serial_line.h"

namespace rig::controller {

// One exchange as the line saw it.
struct SeenExchange {
  link::CatCommand command;
  std::vector<std::uint8_t> received;            // every byte the radio sent, in order
  std::vector<platform::Instant> received_at;    // when each came
  std::optional<link::ExchangeFailure> failure;  // as CATSEND found it
  int reply = 0;                                 // status bytes it took into the record
  STRING86 record;                               // the record after it
  // Whether the radio answered as it should: a good echo, and the reply as
  // long as asked or as the radio's manual lists, with nothing after it.
  bool as_it_should() const;
  // Bytes beyond the echo and the reply taken.
  int extra() const;
  // The mean time between two reply bytes, in ms; none below two bytes.
  std::optional<double> ms_per_byte() const;
};

struct CheckReport {
  std::string port;  // as the report names it
  std::vector<SeenExchange> exchanges;
  std::string lost;  // why the port went away during the check; "" when it did not
  // A CAT off that failed goes again, as at the end of rigdesk and memfill,
  // so that the radio is not left in CAT mode; those tries are not judged.
  bool cat_off_retried = false;
  bool cat_off_confirmed = false;  // by one of those tries
  // What CAT on's record shows wrong in its own fields (a record a place
  // out of step though its count came right); "" when nothing.
  std::string cat_on_fault() const;
  bool ok() const;
};

// The three exchanges on a line that is open and idle. Throws
// platform::StopRequested when a stop is asked for (after CAT off was tried).
CheckReport check_radio(TRXCGLO& g, platform::SerialLine& line, platform::Scheduler& sched,
                        std::string port);

// The report: one line per exchange, the radio's frequency and mode, and the
// verdict, which names the port and says what to check when it failed.
std::string format_check(const CheckReport& report);

}  // namespace rig::controller
