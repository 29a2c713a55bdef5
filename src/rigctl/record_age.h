// How current each byte of the status record is. Every reply fills the
// record's first N bytes; the bytes past them are still those of an earlier,
// longer reply, and after a command that changed the radio (any but CAT on,
// CAT off and the status check) they may no longer be true. So the server,
// looking at the record after exchanges (its own and the operator's), knows
// for the first n bytes when the radio last sent them, whether they still
// hold, and whether it ever sent them.
#pragma once

#include <array>
#include <optional>

#include "common/pstring.h"
#include "platform/time.h"

namespace rig::rigctl {

class RecordAge {
 public:
  // A record written at `updated_at` that was not seen before makes its
  // bytes that new; `changed`: its command may have changed the radio, so
  // the bytes past its reply may be out of date. Looks missed in between
  // lose nothing that matters: a change's reply is never followed by a
  // shorter one that changes nothing (those are all 86 bytes).
  void look(const STRING86& record, platform::Instant updated_at, bool changed);
  // When the radio last sent bytes 1 to n, if they still hold.
  std::optional<platform::Instant> current_since(int n) const;
  // Whether the radio ever sent bytes 1 to n.
  bool ever(int n) const;

 private:
  struct Byte {
    std::optional<platform::Instant> at;
    bool current = false;
  };
  std::array<Byte, 87> bytes_{};  // by position, 1-86
  std::optional<platform::Instant> seen_;
};

}  // namespace rig::rigctl
