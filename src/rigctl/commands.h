// The commands of the rig-control protocol, as rigctld names them, with what
// each one is to the server as columns of one table: its kind, how many
// arguments it takes, the status-record bytes a get reads, whether a set
// retunes what is in use, what the station must have for it, and the
// functions that answer it or plan its radio commands. Adding an operation
// is adding a row (and its functions); the server reads only the columns.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "common/trxcglo.h"
#include "link/commands.h"

namespace rig::rigctl {

struct Request;
struct Outcome;

enum class Kind {
  Local,           // answered from fixed facts and the station, never the radio
  Get,             // answered from the status record
  Set,             // carried out on the radio inside a CAT on/off bracket
  Ptt,             // keys or unkeys the transmitter through an interface line
  Quit,            // the client leaves
  NotImplemented,  // a command of the protocol this radio cannot carry out
};

// What the station must have for a command.
enum class Needs : std::uint8_t {
  Nothing,
  ToneEncoder,  // without it: Hamlib's "not available"
  PttLine,      // --ptt; without it the command stays "not implemented"
};

// What an answer is made of.
struct Facts {
  const Request& request;
  const STRING86& record;  // the newest status record
  const Station& station;
  bool ptt_line;  // --ptt gave a line to key the transmitter with
  bool keyed;     // a client has keyed it
  // The record's PTT flag is the radio's word: read after the line last
  // changed, not what a line that has since dropped made it say.
  bool record_ptt = true;
};

// A set's radio commands: the steps in order, and a last one that is sent
// once the first has gone out, whatever happens after (selecting back the
// VFO that was in use), so that the radio ends where it was.
struct Plan {
  std::vector<link::CatCommand> steps;
  std::optional<link::CatCommand> finally;
};

// As max_args: everything after the command's name is its one argument.
constexpr int kRestOfLine = 99;

struct Command {
  char short_name;  // 0: the command has only its long name
  std::string_view long_name;
  Kind kind;
  int min_args;
  int max_args;
  // Get: status-record bytes its answer reads (5, 8 or 26). Set: those its
  // plan reads where a plan without steps means the radio is already as the
  // set would leave it, so that the record answers it as it answers a get;
  // 0 for a set that is always carried out.
  int record_bytes = 0;
  // Set: it retunes what is in use, which a memory channel in use would
  // take for its own; refused (REJECTED) while one is.
  bool tunes = false;
  Needs needs = Needs::Nothing;
  // Local and Get: the answer.
  Outcome (*answer)(const Facts&) = nullptr;
  // Set and Ptt: the arguments read for the station: none when they ask
  // something of the radio, else the number to answer at once (INVALID for
  // a bad one, OK for a set that asks for nothing, as "V currVFO").
  std::optional<int> (*check)(const Request&, const Station&) = nullptr;
  // Set: its commands as the radio stands now (`record`): OK and the plan
  // (no steps: nothing to change), or the number it is refused with.
  int (*plan)(const Request&, const STRING86& record, Plan& out) = nullptr;
};

// Every command of rigctld 4.5's set.
const std::vector<Command>& commands();
const Command* find_short(char name);
const Command* find_long(std::string_view name);

// The number a command gets when the station lacks what it needs.
int missing_code(Needs needs);
bool station_has(const Station& station, bool ptt_line, Needs needs);

}  // namespace rig::rigctl
