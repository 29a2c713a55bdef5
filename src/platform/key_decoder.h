// Turns the bytes a terminal sends for keys into the keys the PC keyboard
// delivered: an ordinary key as one byte, a function, cursor or Alt key as NUL
// and its scan code. Knows the escape sequences of xterm, VT220, the Linux
// console, rxvt and tmux (CSI and SS3 forms, with modifiers), and tells a lone
// ESC from the start of a sequence by a short timeout. Fed bytes with their
// arrival time, it needs no terminal and no clock of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/keyboard.h"
#include "platform/time.h"

namespace rig::platform {

struct KeyDecoderOptions {
  // An ESC with nothing after it for this long is the ESC key itself; within
  // it, ESC and a letter is Alt+letter. Terminals send a whole sequence at
  // once, so a few tens of milliseconds tell them from typing.
  Duration esc_timeout = ms(40);
  // Typed characters beyond ASCII arrive as UTF-8 (true) or in some 8-bit
  // character set that cannot be trusted (false: dropped).
  bool utf8 = true;
};

class KeyDecoder {
 public:
  explicit KeyDecoder(KeyQueue& out, KeyDecoderOptions opts = {});

  // One byte from the terminal, received at `now`.
  void feed(std::uint8_t byte, Instant now);
  // Lets a pending ESC or unfinished sequence time out at `now`.
  void tick(Instant now);
  // When tick() must next be called, if anything is pending.
  std::optional<Instant> deadline() const { return deadline_; }

 private:
  enum class State { ground, esc, csi, csi_linux, ss3, utf8 };

  void ground(std::uint8_t b, Instant now);
  void expire();
  void add_param(std::uint8_t b);
  void finish_csi(char final);
  void finish_ss3(char final);
  // What a sequence names: function key fkey (1-10), the cursor-block key
  // whose plain scan code is nav, or nothing.
  struct Key {
    int fkey = 0;
    std::uint8_t nav = 0;
  };
  static Key tilde_key(int n);
  static Key letter_key(char c);
  void emit(Key k, int mods);
  void reset() {
    state_ = State::ground;
    deadline_.reset();
    params_.clear();
  }

  KeyQueue& out_;
  KeyDecoderOptions opts_;
  State state_ = State::ground;
  std::optional<Instant> deadline_;
  std::string params_;  // parameter and intermediate bytes of a sequence
  char32_t code_ = 0;   // UTF-8 character being gathered
  int more_ = 0;        // continuation bytes still expected
};

// The PC scan code of Alt with a letter, digit, '-' or '=' (either case), or 0.
std::uint8_t alt_scan_code(char c);

// The plain key that acts as function key n (1-10) in the menus: a function
// key's scan code read as a character (F1 is ';', F10 is 'D').
constexpr char function_key_char(int n) {
  return static_cast<char>(scan::F1 + n - 1);
}

}  // namespace rig::platform
