// The exit codes' table and its --help lines.
#include "platform/exit_codes.h"

#include <array>

#include "platform/help_text.h"

namespace rig::exitcode {
namespace {

// Masks for rows whose wording fits several programs. kBoth is 1 | 2 = 3, so help_lines() takes
// such a row for kRigdesk and kMemfill but skips it for kRadiosim (3 & 4 is 0).
constexpr unsigned kBoth = kRigdesk | kMemfill;
constexpr unsigned kAll = kRigdesk | kMemfill | kRadiosim;

// Row order is output order, since help_lines() does not sort: a new row goes in at its code's
// place. Rows sharing a code must have no program in common, or that program's list would show the
// code twice.
constexpr std::array kMeanings{
    Meaning{OK, kRigdesk,
            "the operator left with F10 after the radio had answered; --check: the radio "
            "answered as it should"},
    Meaning{OK, kMemfill, "the file was loaded and every exchange with the radio succeeded"},
    Meaning{OK, kRadiosim, "stopped by SIGINT, SIGTERM or SIGHUP"},
    Meaning{USAGE, kRigdesk,
            "bad command line or configuration file, a trace file that cannot be written, or "
            "not started on a terminal that can move the cursor"},
    Meaning{USAGE, kMemfill,
            "bad command line or configuration file (an unknown option or key, a code that is "
            "not letters and digits), or a trace file that cannot be written"},
    Meaning{USAGE, kRadiosim,
            "bad command line, a --link that cannot be made, or a state file that cannot be "
            "written"},
    Meaning{DATA_REJECTED, kMemfill,
            "a channel was not loaded as written: its frequency is outside the radio's "
            "coverage, or its mode letter is not L U C A F K; or the file has no channel line "
            "at all"},
    Meaning{NO_INPUT, kMemfill,
            "the memory data file was not found or cannot be read (CAT is still turned off)"},
    Meaning{PORT_MISSING, kBoth, "the serial port does not exist or cannot be used"},
    Meaning{SOFTWARE, kAll, "internal error"},
    Meaning{LISTEN_FAILED, kRigdesk,
            "the address given to --listen cannot be listened on (in use, not this machine's)"},
    Meaning{CANT_CREATE, kMemfill,
            "a file could not be written: the backup of the memories before a load (nothing "
            "is loaded then), the file of --save, or the standard output (CAT is still turned "
            "off)"},
    Meaning{CANT_CREATE, kRigdesk,
            "--check: its report could not be written to the standard output (CAT is still "
            "turned off)"},
    Meaning{PORT_LOST, kRigdesk, "the operator left with F10 while the serial port was gone"},
    Meaning{PORT_LOST, kMemfill, "the serial port went away during the load"},
    Meaning{PORT_BUSY, kBoth, "the serial port is in use by another program"},
    Meaning{EXCHANGE_FAILED, kRigdesk,
            "the radio never answered in the whole run, or never confirmed CAT off at the end; "
            "--check: the radio did not answer as it should"},
    Meaning{EXCHANGE_FAILED, kMemfill, "the radio did not answer an exchange as it should"},
    Meaning{PORT_DENIED, kBoth, "no permission to open the serial port"},
    Meaning{PORT_NOT_TTY, kBoth, "the named device is not a serial port"},
    Meaning{LINE_TOO_LONG, kMemfill,
            "a line of the memory data file runs on past 1 MiB: not a memory data file (the "
            "rest of it is not read)"},
    Meaning{INTERRUPTED, kBoth, "stopped by SIGINT, SIGTERM or SIGHUP (CAT is turned off first)"},
    Meaning{QUIT, kBoth, "stopped by SIGQUIT (Ctrl+\\), as by SIGINT"},
};

}  // namespace

// The span views the static table without copying it, so it stays valid for the whole run.
std::span<const Meaning> meanings() {
  return kMeanings;
}

// One pass over the table picks the rows whose mask holds the program's bit; kRadiosim, for one,
// gets 0, 64 and 70.
std::string help_lines(Program program) {
  std::string out;
  for (const Meaning& m : kMeanings) {
    if ((m.programs & program) == 0) continue;
    std::string lead = std::to_string(m.code);
    // Pads on the left to five columns: "64" gets three blanks, "130" two. The subtraction is
    // unsigned, so a code of more than five characters would wrap round to a huge count and make
    // insert() throw.
    lead.insert(0, 5 - lead.size(), ' ');
    // Column 7 is the five of the lead and two blanks, which leaves 72 for the text. The paragraph
    // brings its own final newline, so none is added here.
    out += platform::hanging_paragraph(lead, m.text, 7);
  }
  return out;
}

}  // namespace rig::exitcode
