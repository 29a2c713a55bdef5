// radiosim's option table and its command line.
#include "sim/radiosim_options.h"

#include <cerrno>
#include <cstdlib>

#include "platform/exit_codes.h"
#include "platform/printable.h"

namespace rig::sim {
namespace {

// A count of 0 to a million.
auto sets_count(int& n) {
  // The setter keeps a reference to n, so the options object must outlive it. It returns an empty
  // string on success and otherwise the complaint, leaving n as it was.
  return [&n](const std::string& v) {
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an older error would reject a good
    // number.
    errno = 0;
    const long c = std::strtol(v.c_str(), &end, 10);
    // An unmoved end catches "" and "abc", a character left at end catches "12x", and errno
    // catches overflow. The range is checked while the value is still a long, so the cast to int
    // below loses nothing.
    if (errno || end == v.c_str() || *end || c < 0 || c > 1000000)
      return "needs a whole number of 0 or more, not '" + platform::printable(v, 80) + "'";
    n = static_cast<int>(c);
    return std::string();
  };
}

// "CATOFF" or "CATOFF:N": a fault on the command of that name, the first N
// times it comes or every time.
auto sets_echo_fault(std::optional<EchoFault>& f) {
  return [&f](const std::string& v) {
    // Without a colon, find() gives npos and substr() takes the whole text, leaving times at 0,
    // which means every time. "MEMCH:2" gives the command "MEMCH" and times 2.
    const auto colon = v.find(':');
    EchoFault parsed;
    parsed.command = v.substr(0, colon);
    if (parsed.command.empty())
      return "needs a command name, not '" + platform::printable(v, 80) + "'";
    if (colon != std::string::npos) {
      const std::string n = v.substr(colon + 1);
      char* end = nullptr;
      errno = 0;
      const long c = std::strtol(n.c_str(), &end, 10);
      // N starts at 1 because EchoFault reads 0 as no limit. "CATOFF:" leaves n empty, so end has
      // not moved and the value is refused.
      if (errno || end == n.c_str() || *end || c < 1 || c > 1000000)
        return "needs CMD or CMD:N with N of 1 or more, not '" + platform::printable(v, 80) + "'";
      parsed.times = static_cast<int>(c);
    }
    // Stored only once everything has parsed, so a bad value leaves the fault as it was. A good
    // one replaces the whole fault, with its done count back at 0.
    f = parsed;
    return std::string();
  };
}

// Milliseconds from 0 to 10000, fractions allowed ("12", "2.5").
auto sets_ms(platform::Duration& d) {
  return [&d](const std::string& v) {
    char* end = nullptr;
    errno = 0;
    const double ms = std::strtod(v.c_str(), &end);
    // Written as !(ms >= 0) so that NaN, which strtod accepts and which fails every comparison, is
    // refused too. Infinity falls to the upper limit.
    if (errno || end == v.c_str() || *end || !(ms >= 0) || ms > 10000)
      return "needs milliseconds from 0 to 10000, not '" + platform::printable(v, 80) + "'";
    // Duration counts microseconds, so "2.5" becomes 2500. The cast cuts off the rest: anything
    // under 0.001 ms becomes 0, which pump() takes as the line's normal byte time.
    d = platform::Duration{static_cast<std::int64_t>(ms * 1000)};
    return std::string();
  };
}

// A memory channel, 0 to 9.
auto sets_memory(int& n) {
  return [&n](const std::string& v) {
    // Exactly one digit, so "07" and "+7" are refused and the result stays within the ten
    // memories. The field is left at -1, no memory, unless this succeeds.
    if (v.size() != 1 || v[0] < '0' || v[0] > '9')
      return "needs a memory of 0 to 9, not '" + platform::printable(v, 80) + "'";
    n = v[0] - '0';
    return std::string();
  };
}

}  // namespace

// The setters hold references into o, so o must stay alive and in place for as long as the table
// is used. Building the table changes nothing in o; values arrive only when a setter runs.
platform::OptionTable radiosim_option_table(RadiosimOptions& o) {
  using platform::Completion;
  using platform::sets;
  using platform::sets_text;
  return {
      {.name = "link",
       .value = "PATH",
       .help = "also make PATH a symbolic link to the port (an existing link is replaced; "
               "removed at exit)",
       .completion = Completion::File,
       .set = sets_text(o.link, "needs a path")},
      {.name = "state",
       .value = "FILE",
       .help = "keep a JSON dump of the radio's state in FILE",
       .completion = Completion::File,
       .set = sets_text(o.state, "needs a file name")},
      {.name = "full-replies",
       .help = "answer with the reply lengths the programs ask for (26 after ACLR, 86 after "
               "VFO to memory) instead of those of the radio's CAT documentation (5 and 68)",
       .set =
           [&o](const std::string&) {
             // The option takes no value, so the argument is ignored. Without the option, lengths
             // stays at Manual.
             o.lengths = ReplyLengths::AsAsked;
             return std::string();
           }},
      {.name = "no-answer",
       .help = "swallow every command and send nothing",
       .set = sets(o.faults.no_answer)},
      {.name = "no-reply",
       .help = "echo and act, but send no status bytes",
       .set = sets(o.faults.no_reply)},
      {.name = "wrong-echo-every",
       .value = "N",
       .help = "change one echo byte of every Nth command",
       .set = sets_count(o.faults.wrong_echo_every)},
      {.name = "short-reply",
       .value = "N",
       .help = "send N status bytes fewer than the reply length",
       .set = sets_count(o.faults.short_reply)},
      {.name = "extra-bytes",
       .value = "N",
       .help = "send N bytes more after each reply",
       .set = sets_count(o.faults.extra_bytes)},
      {.name = "garbage",
       .help = "send a few random bytes after each reply",
       .set = sets(o.faults.garbage)},
      {.name = "doubled-echo",
       .value = "CMD[:N]",
       .help = "echo the command CMD (CATON, MEMCH, ...) twice, the first N times it comes "
               "or every time",
       .set = sets_echo_fault(o.faults.doubled_echo)},
      {.name = "corrupt-echo",
       .value = "CMD[:N]",
       .help = "change one echo byte of CMD and drop the command, the first N times it comes "
               "or every time",
       .set = sets_echo_fault(o.faults.corrupt_echo)},
      {.name = "slipped-reply",
       .value = "CMD[:N]",
       .help = "send a stray byte before the reply to CMD and lose the reply's status byte, "
               "the first N times it comes or every time",
       .set = sets_echo_fault(o.faults.slipped_reply)},
      {.name = "lost-lead-byte",
       .value = "CMD[:N]",
       .help = "lose the first byte of the reply to CMD and send a stray byte after its last, "
               "the first N times it comes or every time",
       .set = sets_echo_fault(o.faults.lost_lead_byte)},
      {.name = "byte-time",
       .value = "MS",
       .help = "send each byte MS ms after the last (a slow radio)",
       .set = sets_ms(o.faults.byte_time)},
      {.name = "non-bcd-memory",
       .value = "N",
       .help = "memory N's frequency reads 8C 10 00 00 until written",
       .set = sets_memory(o.faults.non_bcd_memory)},
      {.name = "help", .help = "show this text", .set = sets(o.help)},
      {.name = "version", .help = "show the version", .set = sets(o.version)},
  };
}

RadiosimCommandLine parse_radiosim_command_line(const std::vector<std::string>& args) {
  RadiosimCommandLine r;
  // Bound to the options inside r, so running the setters fills the very object that is returned.
  const platform::OptionTable table = radiosim_option_table(r.options);
  const auto scanned = platform::scan_arguments(table, args);
  r.error = scanned.error;
  // Values are set only if the scan found no error, and the first complaint is the one kept.
  if (r.error.empty()) r.error = platform::set_given(scanned);
  // Read after the setters have run, since they fill these two flags. With --help or --version a
  // stray argument is let pass, but a bad option is still an error, and main() looks at the error
  // before either flag.
  const bool asked = r.options.help || r.options.version;
  if (r.error.empty() && !asked && !scanned.positional.empty())
    r.error = "unexpected argument '" + platform::printable(scanned.positional.front(), 80) + "'";
  return r;
}

std::string radiosim_help_text() {
  // Only gives the table's setters something to refer to while the help text is built; its values
  // are not used afterwards.
  RadiosimOptions o;
  return "usage: radiosim [options]\n"
         "Simulates an FT-767GX on its CAT port. Opens a pseudo-terminal, prints the\n"
         "path of its serial side as the first line of output, and answers CAT\n"
         "commands on it until SIGINT, SIGTERM or SIGHUP.\n"
         "\n" +
         platform::options_help(radiosim_option_table(o)) +
         "\n"
         "Exit codes:\n" +
         exitcode::help_lines(exitcode::kRadiosim);
}

}  // namespace rig::sim
