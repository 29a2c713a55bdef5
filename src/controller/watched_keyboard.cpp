/*
 * Checks the line before the keyboard, so PortLost comes ahead of keys still waiting.
 */
#include "controller/watched_keyboard.h"

#include "link/serial_driver.h"

namespace rig::controller {

std::uint8_t WatchedKeyboard::read_key() {
  if (line_gone()) {
    const std::string why = slot_.lost_reason();
    throw link::PortLost(why.empty() ? "line lost" : why);
  }
  return keys_.read_key();
}

}  // namespace rig::controller
