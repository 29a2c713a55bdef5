#include "rigctl/record_age.h"

namespace rig::rigctl {

void RecordAge::look(const STRING86& record, platform::Instant updated_at, bool changed) {
  if (record.length() == 0 || seen_ == updated_at) return;
  seen_ = updated_at;
  for (std::size_t i = 1; i < bytes_.size(); ++i) {
    if (i <= record.length())
      bytes_[i] = {updated_at, true};
    else if (changed)
      bytes_[i].current = false;
  }
}

std::optional<platform::Instant> RecordAge::current_since(int n) const {
  if (n < 1 || n >= static_cast<int>(bytes_.size())) return std::nullopt;
  // Replies are prefixes, so byte n is the oldest of 1 to n, and the first
  // to go out of date.
  const Byte& b = bytes_[static_cast<std::size_t>(n)];
  if (!b.current) return std::nullopt;
  return b.at;
}

bool RecordAge::ever(int n) const {
  return n >= 1 && n < static_cast<int>(bytes_.size()) &&
         bytes_[static_cast<std::size_t>(n)].at.has_value();
}

}  // namespace rig::rigctl
