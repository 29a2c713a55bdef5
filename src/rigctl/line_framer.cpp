#include "rigctl/line_framer.h"

namespace rig::rigctl {

namespace {

void complete(std::string& text, std::vector<Line>& out) {
  if (!text.empty() && text.back() == '\r') text.pop_back();
  out.push_back({std::move(text), false});
  text.clear();
}

}  // namespace

void LineFramer::feed(std::string_view bytes, std::vector<Line>& out) {
  while (!bytes.empty()) {
    const std::size_t nl = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, nl);
    if (skipping_) {
      if (nl != std::string_view::npos) skipping_ = false;
    } else if (partial_.size() + piece.size() > kMaxLine) {
      partial_.clear();
      out.push_back({std::string(), true});
      skipping_ = nl == std::string_view::npos;
    } else {
      partial_.append(piece);
      if (nl != std::string_view::npos) complete(partial_, out);
    }
    if (nl == std::string_view::npos) return;
    bytes.remove_prefix(nl + 1);
  }
}

void LineFramer::finish(std::vector<Line>& out) {
  if (!skipping_ && !partial_.empty()) complete(partial_, out);
  skipping_ = false;
  partial_.clear();
}

}  // namespace rig::rigctl
