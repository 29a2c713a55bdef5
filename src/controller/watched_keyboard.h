// The keyboard as the screens see it while a port is open: a line that went
// away counts as a key waiting, and reading it throws PortLost. So a wait for
// a key (the menu, a pause) ends as soon as the device is gone, and the
// program says so at once instead of at the next key.
#pragma once

#include "controller/line_slot.h"
#include "platform/keyboard.h"

namespace rig::controller {

class WatchedKeyboard final : public platform::Keyboard {
 public:
  WatchedKeyboard(platform::Keyboard& keys, const LineSlot& slot) : keys_(keys), slot_(slot) {}
  bool key_waiting() const override { return keys_.key_waiting() || line_gone(); }
  std::uint8_t read_key() override;
  std::optional<std::uint8_t> peek_key(std::size_t n = 0) const override {
    if (line_gone()) return std::nullopt;
    return keys_.peek_key(n);
  }

 private:
  // An empty slot is the program's own doing (waiting for the port to come
  // back), not news.
  bool line_gone() const { return !slot_.empty() && slot_.lost(); }
  platform::Keyboard& keys_;
  const LineSlot& slot_;
};

}  // namespace rig::controller
