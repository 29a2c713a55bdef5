// Exit codes of the three programs, after the BSD sysexits set, so that a
// script can tell each way of failing from the others; and the one table of
// what each means for each program, from which --help lists them (the manual
// pages and the README are tested against --help).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace rig::exitcode {

constexpr int OK = 0;
constexpr int USAGE = 64;            // bad command line or configuration file
constexpr int DATA_REJECTED = 65;    // a data file frequency outside the radio's coverage
constexpr int NO_INPUT = 66;         // data file not found
constexpr int PORT_MISSING = 69;     // serial device does not exist
constexpr int SOFTWARE = 70;         // internal error
constexpr int LISTEN_FAILED = 71;    // the address given to --listen cannot be listened on
constexpr int CANT_CREATE = 73;      // a file could not be written (a backup, --save, stdout)
constexpr int PORT_LOST = 74;        // serial device went away while in use
constexpr int PORT_BUSY = 75;        // serial device held by another program
constexpr int EXCHANGE_FAILED = 76;  // the radio did not answer as it should
constexpr int PORT_DENIED = 77;      // no permission to open the serial device
constexpr int PORT_NOT_TTY = 78;     // the named device is not a serial port
constexpr int LINE_TOO_LONG = 79;    // a data file line runs on past any data file's
constexpr int INTERRUPTED = 130;     // stopped by SIGINT, SIGTERM or SIGHUP
constexpr int QUIT = 131;            // stopped by SIGQUIT (Ctrl+\), as a quit ends

// The programs, as the table's rows name them (a set of bits).
enum Program : unsigned { kRigdesk = 1, kMemfill = 2, kRadiosim = 4 };

struct Meaning {
  int code;
  unsigned programs;  // the programs that end with it, with this meaning
  std::string_view text;
};

// Code by code; a code that means something else in another program has a
// row of its own for it.
std::span<const Meaning> meanings();

// The "Exit codes:" list of a program's --help: one code a line, right-aligned
// in five columns, two blanks, its meaning wrapped to 79 columns.
std::string help_lines(Program program);

}  // namespace rig::exitcode
