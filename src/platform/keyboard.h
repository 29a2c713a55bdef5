// Keys as the program reads them: an ordinary key is one byte; an extended key
// (function key, cursor key, Alt+letter) is two, NUL and then its PC scan code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <optional>

namespace rig::platform {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // True when a byte is waiting to be read. Does not wait.
  virtual bool key_waiting() const = 0;
  // Takes the next waiting byte; only called when key_waiting() is true.
  virtual std::uint8_t read_key() = 0;
  // The waiting byte n places on (0: the one read next) without taking it;
  // none when fewer are waiting.
  virtual std::optional<std::uint8_t> peek_key(std::size_t n = 0) const {
    (void)n;
    return std::nullopt;
  }
};

// The keys the PC's keyboard buffer held: typed ahead of a busy program, the
// sixteenth key was lost with a beep. A program that takes a second a key
// would otherwise work through everything typed, however long it takes.
constexpr std::size_t kTypeAheadKeys = 15;

// Keys queued by a test or by the terminal backend's decoder. Without a limit
// it holds any number; with one, a key beyond it is dropped (an extended key
// counts as one) and on_drop is told (the bell).
class KeyQueue final : public Keyboard {
 public:
  bool key_waiting() const override { return !q_.empty(); }
  std::optional<std::uint8_t> peek_key(std::size_t n = 0) const override {
    if (n >= q_.size()) return std::nullopt;
    return q_[n].value;
  }
  std::uint8_t read_key() override {
    const Byte b = q_.front();
    q_.pop_front();
    if (b.starts_key) --keys_;
    return b.value;
  }
  void push(std::uint8_t k) {
    if (!room()) return;
    q_.push_back({k, true});
    ++keys_;
  }
  // An extended key: NUL, then the scan code.
  void push_extended(std::uint8_t scan) {
    if (!room()) return;
    q_.push_back({0, true});
    q_.push_back({scan, false});
    ++keys_;
  }
  // Bytes waiting.
  std::size_t size() const { return q_.size(); }
  // Keys waiting (the second byte of an extended key half read counts none).
  std::size_t keys() const { return keys_; }

  void limit(std::size_t keys, std::function<void()> on_drop) {
    limit_ = keys;
    on_drop_ = std::move(on_drop);
  }

 private:
  bool room() {
    if (keys_ < limit_) return true;
    if (on_drop_) on_drop_();
    return false;
  }
  struct Byte {
    std::uint8_t value;
    bool starts_key;
  };
  std::deque<Byte> q_;
  std::size_t keys_ = 0;
  std::size_t limit_ = std::numeric_limits<std::size_t>::max();
  std::function<void()> on_drop_;
};

// PC scan codes of the extended keys the program knows.
namespace scan {
constexpr std::uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
                       F9 = 67, F10 = 68;
constexpr std::uint8_t Home = 71, Up = 72, PageUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                       PageDown = 81, Insert = 82, Delete = 83;
}  // namespace scan

}  // namespace rig::platform
