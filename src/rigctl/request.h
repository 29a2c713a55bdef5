// One line of the rig-control protocol that loggers speak to rigctld, read as
// rigctld reads it: a stream of commands, each by its one-character name ("f")
// or its long name after a backslash ("\get_freq"), followed by as many
// blank-separated words as it takes. One-character commands may run together
// ("fmv"), and a command that takes arguments takes the next words whatever
// they are ("F 7074000 m" is a set and a get). A punctuation character in
// front of a command asks for its extended response: "+" puts each record on
// a line of its own, any other (";", "|", ",") separates the records with
// itself. Pure text handling: what a command does is the server's business.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rigctl/commands.h"

namespace rig::rigctl {

struct Request {
  enum class Status {
    Ok,
    Unknown,       // no such command: the rest of the line is not read
    BadArguments,  // fewer words left on the line than the command needs
    Bad,           // not a line of the protocol at all (a NUL, too long)
  };
  Status status = Status::Ok;
  const Command* command = nullptr;  // set for Ok and BadArguments
  std::vector<std::string> args;
  // 0 for the plain response; else the extended response, its records
  // ended by this character ('\n' for "+").
  char separator = 0;

  bool extended() const { return separator != 0; }
};

// The commands of one line without its line end, in order; none for a line
// of blanks or a comment ("# ..."). After "q" nothing more is read.
std::vector<Request> parse_line(std::string_view line);

}  // namespace rig::rigctl
