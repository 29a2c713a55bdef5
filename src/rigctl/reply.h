// The answer to one command of a line, as rigctld writes it. The plain response
// gives a get's values one to a line and a set's result as "RPRT n"; an
// error is "RPRT n" alone. The extended response starts with the command's
// long name and its arguments, gives each value as "Key: value" and always
// ends with "RPRT n"; its records end with the separator the line asked for,
// the last one with a line feed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rigctl/errors.h"
#include "rigctl/request.h"

namespace rig::rigctl {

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
