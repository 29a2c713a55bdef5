/*
 * Formats a command's outcome as plain or extended text, chosen by the request's separator.
 */
#include "rigctl/reply.h"

namespace rig::rigctl {

std::string write_reply(const Request& r, const Outcome& o) {
  const std::string rprt = "RPRT " + std::to_string(o.code) + "\n";
  std::string out;
  if (!r.extended()) {
    if (o.code != err::OK || (o.values.empty() && o.lines.empty())) return rprt;
    for (const Value& v : o.values) out += v.text + "\n";
    for (const std::string& l : o.lines) out += l + "\n";
    return out;
  }
  const char sep = r.separator;
  // An unknown command has no name to repeat.
  if (r.command) {
    out += r.command->long_name;
    out += ':';
    for (const std::string& a : r.args) out += " " + a;
    out += sep;
  }
  if (o.code == err::OK) {
    for (const Value& v : o.values) {
      out += v.key;
      out += ": " + v.text + sep;
    }
    for (const std::string& l : o.lines) out += l + sep;
  }
  // The last record keeps its line feed whatever the separator: with ';' a get may read
  // "get_freq:;Frequency: 14074000;RPRT 0".
  return out + rprt;
}

}  // namespace rig::rigctl
