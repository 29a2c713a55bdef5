// The answer to one protocol line, as rigctld writes it. The plain response
// gives a get's values one to a line and a set's result as "RPRT n"; an
// error is "RPRT n" alone. The extended response starts with the command's
// long name and its arguments, gives each value as "Key: value" and always
// ends with "RPRT n"; its records end with the separator the line asked for,
// the last one with a line feed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rigctl/request.h"

namespace rig::rigctl {

// Hamlib's error numbers, as "RPRT n" carries them.
namespace err {
constexpr int OK = 0;
constexpr int INVALID = -1;          // RIG_EINVAL: a bad command or argument
constexpr int NOT_IMPLEMENTED = -4;  // RIG_ENIMPL
constexpr int TIMEOUT = -5;          // RIG_ETIMEOUT
constexpr int IO = -6;               // RIG_EIO
constexpr int PROTOCOL = -8;         // RIG_EPROTO: the radio answered wrongly
}  // namespace err

struct Value {
  std::string_view key;  // the extended response's name for it ("Frequency")
  std::string text;
};

struct Outcome {
  int code = err::OK;
  std::vector<Value> values;
  // Lines given as they are, in both forms (the state dump).
  std::vector<std::string> lines;
};

std::string write_reply(const Request& r, const Outcome& o);

}  // namespace rig::rigctl
