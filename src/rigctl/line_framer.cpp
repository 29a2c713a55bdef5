/*
 * Carries an unfinished line, a skip in progress and a CR awaiting its LF from one feed() to the
 * next; finish() hands out what is left and resets all three.
 */
#include "rigctl/line_framer.h"

namespace rig::rigctl {

void LineFramer::feed(std::string_view bytes, std::vector<Line>& out) {
  while (!bytes.empty()) {
    // The LF of a CR LF may come only in the next call; kept, it would count as an empty line.
    if (after_cr_ && bytes.front() == '\n') bytes.remove_prefix(1);
    after_cr_ = false;
    const std::size_t end = bytes.find_first_of("\r\n");
    const std::string_view piece = bytes.substr(0, end);
    if (skipping_) {
      if (end != std::string_view::npos) skipping_ = false;
    } else if (partial_.size() + piece.size() > kMaxLine) {
      partial_.clear();
      out.push_back({std::string(), true});
      // The piece that passes the limit may already hold its line end, which leaves nothing to
      // skip.
      skipping_ = end == std::string_view::npos;
    } else {
      partial_.append(piece);
      if (end != std::string_view::npos) {
        out.push_back({std::move(partial_), false});
        partial_.clear();
      }
    }
    if (end == std::string_view::npos) return;
    after_cr_ = bytes[end] == '\r';
    bytes.remove_prefix(end + 1);
  }
}

void LineFramer::finish(std::vector<Line>& out) {
  if (!skipping_ && !partial_.empty()) out.push_back({std::move(partial_), false});
  skipping_ = false;
  after_cr_ = false;
  partial_.clear();
}

}  // namespace rig::rigctl
