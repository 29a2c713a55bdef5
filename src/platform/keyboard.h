// Keys as the program reads them: an ordinary key is one byte; an extended key
// (function key, cursor key, Alt+letter) is two, NUL and then its PC scan code.
#pragma once

#include <cstdint>
#include <deque>

namespace rig::platform {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // True when a byte is waiting to be read. Does not wait.
  virtual bool key_waiting() const = 0;
  // Takes the next waiting byte; only called when key_waiting() is true.
  virtual std::uint8_t read_key() = 0;
};

// Keys queued by a test or by the terminal backend's decoder.
class KeyQueue final : public Keyboard {
 public:
  bool key_waiting() const override { return !q_.empty(); }
  std::uint8_t read_key() override {
    std::uint8_t k = q_.front();
    q_.pop_front();
    return k;
  }
  void push(std::uint8_t k) { q_.push_back(k); }
  // An extended key: NUL, then the scan code.
  void push_extended(std::uint8_t scan) {
    q_.push_back(0);
    q_.push_back(scan);
  }
  std::size_t size() const { return q_.size(); }

 private:
  std::deque<std::uint8_t> q_;
};

// PC scan codes of the extended keys the program knows.
namespace scan {
constexpr std::uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
                       F9 = 67, F10 = 68;
constexpr std::uint8_t Home = 71, Up = 72, PageUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                       PageDown = 81, Insert = 82, Delete = 83;
}  // namespace scan

}  // namespace rig::platform
