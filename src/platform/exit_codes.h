// Exit codes of both programs, after the BSD sysexits set, so that a script
// can tell each way of failing from the others.
#pragma once

namespace rig::exitcode {

constexpr int OK = 0;
constexpr int USAGE = 64;            // bad command line
constexpr int DATA_REJECTED = 65;    // a data file frequency outside the radio's coverage
constexpr int NO_INPUT = 66;         // data file not found
constexpr int PORT_MISSING = 69;     // serial device does not exist
constexpr int SOFTWARE = 70;         // internal error
constexpr int LISTEN_FAILED = 71;    // the address given to --listen cannot be listened on
constexpr int CANT_CREATE = 73;      // a file could not be written (a backup, --save)
constexpr int PORT_LOST = 74;        // serial device went away while in use
constexpr int PORT_BUSY = 75;        // serial device held by another program
constexpr int EXCHANGE_FAILED = 76;  // the radio did not answer as it should
constexpr int PORT_DENIED = 77;      // no permission to open the serial device
constexpr int PORT_NOT_TTY = 78;     // the named device is not a serial port
constexpr int LINE_TOO_LONG = 79;    // a data file line runs on past any data file's
constexpr int INTERRUPTED = 130;     // stopped by SIGINT, SIGTERM or SIGHUP
constexpr int QUIT = 131;            // stopped by SIGQUIT (Ctrl+\), as a quit ends

}  // namespace rig::exitcode
