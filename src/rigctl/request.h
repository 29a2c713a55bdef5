// One line of the rig-control protocol that loggers speak to rigctld: a
// command by its one-character name ("f") or its long name after a backslash
// ("\get_freq"), then its arguments separated by blanks. A leading
// punctuation character asks for the extended response: "+" puts each record
// on a line of its own, any other (";", "|", ",") separates the records with
// itself. Pure text handling: what a command does is the caller's business.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rig::rigctl {

// What a command is, as the server carries it out.
enum class Op {
  GetFreq,
  SetFreq,
  GetMode,
  SetMode,
  GetVfo,
  SetVfo,
  GetSplitVfo,
  SetSplitVfo,
  GetPtt,
  DumpState,
  ChkVfo,
  GetPowerstat,
  GetInfo,
  GetLockMode,
  Quit,
  NotImplemented,  // a command of the protocol this radio cannot carry out
};

struct Command {
  char short_name;  // 0: the command has only its long name
  std::string_view long_name;
  Op op;
  int min_args;
  int max_args;
};

// Every command the protocol knows, as rigctld names them.
const std::vector<Command>& commands();
const Command* find_short(char name);
const Command* find_long(std::string_view name);

// Arguments beyond this many make a line bad whatever the command.
constexpr int kMaxArgs = 8;

struct Request {
  enum class Status {
    Ok,
    Blank,         // nothing but blanks, or a comment ("#..."): no answer
    Unknown,       // no such command
    BadArguments,  // too few or too many arguments for the command
    Bad,           // not a line of the protocol at all (a NUL, too long)
  };
  Status status = Status::Blank;
  const Command* command = nullptr;  // set for Ok and BadArguments
  std::vector<std::string> args;
  // 0 for the plain response; else the extended response, its records
  // ended by this character ('\n' for "+").
  char separator = 0;

  bool extended() const { return separator != 0; }
};

// One line without its line end.
Request parse_line(std::string_view line);

}  // namespace rig::rigctl
