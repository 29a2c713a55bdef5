// Escape-sequence decoding for the terminal's keyboard.
#include "platform/key_decoder.h"

#include <vector>

#include "platform/cp437.h"

namespace rig::platform {

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr std::size_t kMaxParams = 16;  // longer sequences are not keys

// Modifier bits of xterm's "1 + bits" parameter.
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

// PC scan codes of the extended keys with Ctrl or Alt held (enhanced keyboard).
struct NavCodes {
  std::uint8_t plain, ctrl, alt;
};
constexpr NavCodes kNav[] = {
    {scan::Home, 119, 151},   {scan::Up, 141, 152},       {scan::PageUp, 132, 153},
    {scan::Left, 115, 155},   {scan::Right, 116, 157},    {scan::End, 117, 159},
    {scan::Down, 145, 160},   {scan::PageDown, 118, 161}, {scan::Insert, 146, 162},
    {scan::Delete, 147, 163},
};

// Parameters of a sequence: numbers separated by ';'. Empty when any other
// byte is among them (private sequences, intermediates): those are not keys.
std::optional<std::vector<int>> numbers(const std::string& p) {
  std::vector<int> out{0};
  for (char c : p) {
    if (c == ';') {
      out.push_back(0);
    } else if (c >= '0' && c <= '9') {
      out.back() = out.back() * 10 + (c - '0');
      if (out.back() > 9999) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// xterm's modifier parameter ("1;5" is Ctrl) as bits.
int modifier_bits(int param) {
  int bits = param > 1 ? param - 1 : 0;
  if (bits & kMeta) bits |= kAlt;
  return bits;
}

bool is_letter(std::uint8_t b) {
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}

}  // namespace

std::uint8_t alt_scan_code(char c) {
  static constexpr std::uint8_t kLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (c >= 'a' && c <= 'z') return kLetters[c - 'a'];
  if (c >= 'A' && c <= 'Z') return kLetters[c - 'A'];
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(120 + (c - '1'));
  if (c == '0') return 129;
  if (c == '-') return 130;
  if (c == '=') return 131;
  return 0;
}

KeyDecoder::KeyDecoder(KeyQueue& out, KeyDecoderOptions opts) : out_(out), opts_(opts) {}

void KeyDecoder::tick(Instant now) {
  if (deadline_ && now >= *deadline_) expire();
}

// A prefix that nothing completed in time.
void KeyDecoder::expire() {
  switch (state_) {
    case State::esc:
      out_.push(kEsc);
      break;
    case State::csi:
      if (params_.empty()) {  // ESC [ typed by hand
        out_.push(kEsc);
        out_.push('[');
      }
      break;
    case State::ss3:
      if (params_.empty()) out_.push_extended(alt_scan_code('O'));  // Alt+O sends ESC O
      break;
    default:
      break;
  }
  reset();
}

void KeyDecoder::feed(std::uint8_t b, Instant now) {
  tick(now);  // a prefix that timed out before this byte came is a key of its own
  switch (state_) {
    case State::ground:
      ground(b, now);
      return;

    case State::esc:
      if (b == '[') {
        state_ = State::csi;
      } else if (b == 'O') {
        state_ = State::ss3;
      } else if (b == kEsc) {
        out_.push(kEsc);  // the first of two ESCs; the second may start a sequence
      } else if (std::uint8_t code = is_letter(b) ? alt_scan_code(static_cast<char>(b)) : 0) {
        // Only letters make Alt keys here: ESC and then a digit stays two
        // keys, so that the keyboard rule "ESC followed by a waiting key gives
        // that key" works for the menu's digit keys, which no Alt+digit code
        // could serve.
        out_.push_extended(code);
        reset();
        return;
      } else {
        out_.push(kEsc);
        reset();
        ground(b, now);
        return;
      }
      deadline_ = now + opts_.esc_timeout;
      return;

    case State::csi:
      if (params_.empty() && b == '[') {
        state_ = State::csi_linux;
      } else if (b >= 0x40 && b <= 0x7E) {
        finish_csi(static_cast<char>(b));
        return;
      } else if (b == '$' && !params_.empty()) {  // rxvt: Shift with a "~" key
        finish_csi('$');
        return;
      } else if (b >= 0x20 && b <= 0x3F) {
        add_param(b);
      } else {
        reset();  // broken sequence: dropped
        ground(b, now);
        return;
      }
      deadline_ = now + opts_.esc_timeout;
      return;

    case State::csi_linux:
      reset();
      if (b >= 'A' && b <= 'E') emit(Key{b - 'A' + 1, 0}, 0);  // Linux console F1-F5
      return;

    case State::ss3:
      if ((b >= '0' && b <= '9') || b == ';') {
        add_param(b);
        deadline_ = now + opts_.esc_timeout;
      } else if (b >= 0x40 && b <= 0x7E) {
        finish_ss3(static_cast<char>(b));
      } else {
        reset();
        ground(b, now);
      }
      return;

    case State::utf8:
      if ((b & 0xC0) != 0x80) {  // not a continuation: the character is lost
        reset();
        ground(b, now);
        return;
      }
      code_ = (code_ << 6) | (b & 0x3F);
      if (--more_ == 0) {
        reset();
        if (auto ch = unicode_to_cp437(code_)) out_.push(*ch);
      }
      return;
  }
}

void KeyDecoder::ground(std::uint8_t b, Instant now) {
  if (b == kEsc) {
    state_ = State::esc;
    deadline_ = now + opts_.esc_timeout;
  } else if (b == 127 || b == 8) {
    out_.push(8);  // Backspace, whichever of the two the terminal sends
  } else if (b == '\n') {
    out_.push(13);  // Enter, should the terminal translate it
  } else if (b == 0) {
    out_.push_extended(3);  // Ctrl+@
  } else if (b < 0x80) {
    out_.push(b);
  } else if (opts_.utf8 && b >= 0xC2 && b <= 0xF4) {
    state_ = State::utf8;
    more_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    code_ = b & (b >= 0xF0 ? 0x07 : b >= 0xE0 ? 0x0F : 0x1F);
  }
  // Other bytes above 127 are dropped: stray continuation bytes, or text in
  // an 8-bit character set whose code page 437 meaning is unknown.
}

void KeyDecoder::add_param(std::uint8_t b) {
  if (params_.size() < kMaxParams)
    params_.push_back(static_cast<char>(b));
  else
    params_.back() = '?';  // too long to be a key: unparseable from here on
}

void KeyDecoder::finish_csi(char final) {
  auto nums = numbers(params_);
  reset();
  if (!nums) return;
  const auto& n = *nums;
  int mods = n.size() > 1 ? modifier_bits(n[1]) : 0;
  // rxvt ends its modified "~" keys in '$' (Shift), '^' (Ctrl), '@' (both).
  if (final == '$' || final == '^' || final == '@') {
    mods |= final == '$' ? kShift : final == '^' ? kCtrl : kCtrl | kShift;
    final = '~';
  }
  if (final == '~') {
    emit(tilde_key(n[0]), mods);
  } else if (final >= 'a' && final <= 'd') {
    emit(letter_key(static_cast<char>(final - 'a' + 'A')), 0);  // rxvt: Shift with the arrows
  } else if (final == 'Z') {
    out_.push_extended(15);  // Shift+Tab
  } else {
    emit(letter_key(final), mods);
  }
}

void KeyDecoder::finish_ss3(char final) {
  auto nums = numbers(params_);
  reset();
  if (!nums) return;
  const int mods = modifier_bits(nums->back());
  if (final >= 'a' && final <= 'd') {
    emit(letter_key(static_cast<char>(final - 'a' + 'A')), kCtrl);  // rxvt: Ctrl with the arrows
  } else if (final == 'M') {
    out_.push(13);  // keypad Enter
  } else if (final == 'X') {
    out_.push('=');
  } else if (final >= 'j' && final <= 'y') {
    // The keypad in application mode: ESC O j (*) to ESC O y (9).
    out_.push(static_cast<std::uint8_t>(final - 'j' + '*'));
  } else {
    emit(letter_key(final), mods);
  }
}

// "CSI n ~": VT220 numbering, with rxvt's 7 and 8 for Home and End.
KeyDecoder::Key KeyDecoder::tilde_key(int n) {
  switch (n) {
    case 1:
    case 7:
      return {0, scan::Home};
    case 2:
      return {0, scan::Insert};
    case 3:
      return {0, scan::Delete};
    case 4:
    case 8:
      return {0, scan::End};
    case 5:
      return {0, scan::PageUp};
    case 6:
      return {0, scan::PageDown};
    default:
      break;
  }
  if (n >= 11 && n <= 15) return {n - 10, 0};
  if (n >= 17 && n <= 21) return {n - 11, 0};
  return {};  // F11 and beyond: keys the PC program never saw
}

// "CSI A" and "SS3 A" and their kin.
KeyDecoder::Key KeyDecoder::letter_key(char c) {
  switch (c) {
    case 'A':
      return {0, scan::Up};
    case 'B':
      return {0, scan::Down};
    case 'C':
      return {0, scan::Right};
    case 'D':
      return {0, scan::Left};
    case 'H':
      return {0, scan::Home};
    case 'F':
      return {0, scan::End};
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return {c - 'P' + 1, 0};
    default:
      return {};
  }
}

void KeyDecoder::emit(Key k, int mods) {
  if (k.fkey) {
    // F1-F10 alone, with Shift, Ctrl, Alt: the BIOS looks at Alt first.
    int base = (mods & kAlt) ? 104 : (mods & kCtrl) ? 94 : (mods & kShift) ? 84 : scan::F1;
    out_.push_extended(static_cast<std::uint8_t>(base + k.fkey - 1));
    return;
  }
  for (const auto& nav : kNav) {
    if (nav.plain != k.nav) continue;
    // Shift makes no difference to the cursor keys.
    out_.push_extended((mods & kAlt) ? nav.alt : (mods & kCtrl) ? nav.ctrl : nav.plain);
    return;
  }
}

}  // namespace rig::platform
