// Escaping outside text, and shortening it in the middle.
#include "platform/printable.h"

#include <cstdint>

#include "platform/cp437.h"

namespace rig::platform {
namespace {

// The length of the well-formed UTF-8 sequence of a printable character
// (U+00A0 and up: no C1 control) at text[i], or 0.
std::size_t printable_utf8(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t n = 0;
  std::uint32_t cp = 0;
  // Leads 0xC0 and 0xC1 could only begin overlong forms, and those above 0xF4 would pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    cp = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut short by the end of the text, or by the cut in printable(), counts as broken,
  // and its bytes are escaped.
  if (i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // E0 80 AF, for example, decodes to 0x2F, which needs one byte, so it is refused. Two-byte forms
  // need no such test, as their leads start at 0xC2.
  const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  if (overlong || surrogate || cp > 0x10FFFF || cp < 0xA0) return 0;
  return n;
}

}  // namespace

std::string printable(std::string_view text, std::size_t max_bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const bool cut = text.size() > max_bytes;
  // The limit counts bytes before escaping, so the result can be longer: up to four times
  // max_bytes, plus the dots.
  if (cut) text = text.substr(0, max_bytes);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\') {
      out += "\\\\";
    } else if (c >= 0x20 && c < 0x7F) {
      out += text[i];
    } else if (const std::size_t n = printable_utf8(text, i); n > 0) {
      out += text.substr(i, n);
      i += n;
      continue;
    } else {
      // One byte is escaped at a time (0x1B becomes "\x1B"), and the next one is judged afresh.
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
    ++i;
  }
  if (cut) out += "...";
  return out;
}

std::string shorten_middle(std::string_view text, std::size_t width) {
  if (text.size() <= width) return std::string(text);
  if (width <= 3) return std::string(text.substr(0, width));
  // With width 10, room is 7, head 3 and tail 4: "/dev/ttyUSB0" becomes "/de...USB0". The odd
  // column goes to the end.
  const std::size_t room = width - 3;
  const std::size_t head = room / 2;
  const std::size_t tail = room - head;
  return std::string(text.substr(0, head)) + "..." + std::string(text.substr(text.size() - tail));
}

std::string printable_cells(std::string_view text, std::size_t max_bytes) {
  return utf8_to_cp437(printable(text, max_bytes));
}

}  // namespace rig::platform
