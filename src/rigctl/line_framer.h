// Cuts a client's byte stream into command lines: a line ends at a carriage
// return, a line feed, or both together (CR LF is one line end). A line may
// hold at most kMaxLine bytes; a longer one is reported once, as soon as it
// passes the limit, and the rest of it is skipped up to its line end, so a
// client that never ends its line costs no more than one line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rig::rigctl {

constexpr std::size_t kMaxLine = 1024;

struct Line {
  std::string text;       // without the line end; empty when too_long
  bool too_long = false;  // the line ran past kMaxLine bytes
};

class LineFramer {
 public:
  // Appends the lines that `bytes` completes to `out`.
  void feed(std::string_view bytes, std::vector<Line>& out);
  // The client has ended its stream: a last line without its line end
  // still counts.
  void finish(std::vector<Line>& out);

 private:
  std::string partial_;
  bool skipping_ = false;  // inside a line already reported as too long
  bool after_cr_ = false;  // the last byte ended a line with CR: an LF now is its pair
};

}  // namespace rig::rigctl
