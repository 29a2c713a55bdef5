// What the server does with the request at the head of a client's queue, as
// a pure function of what it knows then: the command's columns, how the
// radio stands for outside work, and how old the status record is.
#pragma once

#include <optional>

#include "rigctl/commands.h"
#include "rigctl/errors.h"
#include "rigctl/request.h"

namespace rig::rigctl {

// Whose the radio is.
enum class Radio {
  Free,       // the main menu waits for a key: a bracket may start
  InBracket,  // the server's own bracket is on the line
  Operator,   // the operator's: a screen, a key's commands, start-up, a lost port
};

struct Situation {
  Request::Status status = Request::Status::Ok;
  const Command* command = nullptr;  // for Ok
  bool station_has = true;           // what the command needs is fitted or given
  // Set and Ptt: the arguments' answer when they ask nothing of the radio.
  std::optional<int> checked;
  Radio radio = Radio::Free;
  bool record_has = false;    // the record holds the bytes the command reads
  bool record_fresh = false;  // ... read from the radio within kRecordFresh
  bool memory_mode = false;   // the record says a memory channel is in use
  bool already_so = false;    // a set the record shows done: its plan has no steps
  bool sets_ahead = false;    // a set sent before this one is not done yet
  bool read_again = false;    // a get a bracket has read the radio for already
  bool past_limit = false;    // waited for the operator as long as it may
  bool port_lost = false;     // the CAT port is gone: nothing is heard of the radio
};

enum class Action {
  Answer,   // at once: a fixed answer, or a get from the record as it is
  Reply,    // at once: "RPRT code"
  Key,      // at once: key or unkey the transmitter
  Bracket,  // needs the radio: a get to read it again, a set to carry out
  Wait,     // the operator holds the radio
};

struct Decision {
  Action action;
  int code = err::OK;  // Reply
  friend bool operator==(const Decision&, const Decision&) = default;
};

Decision decide(const Situation& s);

}  // namespace rig::rigctl
