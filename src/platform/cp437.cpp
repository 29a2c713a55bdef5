// The code page 437 glyph table and its plain-ASCII fallbacks.
#include "platform/cp437.h"

#include <array>

namespace rig::platform {

namespace {

// Glyphs of 0-31 and 127-255; 32-126 are ASCII itself. Sixteen to a line.
// clang-format off
constexpr std::array<char32_t, 32> kLow = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',  // 0
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',  // 16
};

// Indexed by byte minus 127, so 219 reads entry 92, '█'. The array size rejects an extra glyph but
// not a missing one: later glyphs would shift and the last entry would be zero.
constexpr std::array<char32_t, 129> kHigh = {
    U'⌂',                                                                                           // 127
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',  // 128
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',  // 144
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',  // 160
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',  // 176
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',  // 192
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',  // 208
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',  // 224
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',  // 240
};

// ASCII look-alikes of the same ranges.
constexpr char kLowAscii[] =
    " oo****.#o#oo~~*"   // 0
    "><|!PS_|^v><L-^v";  // 16
// Same index as kHigh. The terminator makes the size 130 for 129 characters; the assertion below
// checks only that total, not the length of each row.
constexpr char kHighAscii[] =
    "^"                  // 127
    "CueaaaaceeeiiiAA"   // 128
    "EaAooouuyOUcLYPf"   // 144
    "aiounNao?--%%!<>"   // 160
    "###|++++++|+++++"   // 176
    "++++-++++++++-++"   // 192
    "+++++++++++#####"   // 208
    "aBGpSsutFOOd8fen"   // 224
    "=+><||/~o..vn2# ";  // 240
// clang-format on
static_assert(sizeof kLowAscii == 33 && sizeof kHighAscii == 130);

// Groups bytes by shape alone, so single, double and mixed line joints share one value.
Acs acs_of(std::uint8_t ch) {
  switch (ch) {
    case 179:
    case 186:
      return Acs::vline;
    case 196:
    case 205:
      return Acs::hline;
    // The stem points left, as on a box's right edge; ltee below is its mirror.
    case 180:
    case 181:
    case 182:
    case 185:
      return Acs::rtee;
    case 195:
    case 198:
    case 199:
    case 204:
      return Acs::ltee;
    case 193:
    case 202:
    case 207:
    case 208:
      return Acs::btee;
    case 194:
    case 203:
    case 209:
    case 210:
      return Acs::ttee;
    case 197:
    case 206:
    case 215:
    case 216:
      return Acs::plus;
    case 183:
    case 184:
    case 187:
    case 191:
      return Acs::urcorner;
    case 188:
    case 189:
    case 190:
    case 217:
      return Acs::lrcorner;
    case 192:
    case 200:
    case 211:
    case 212:
      return Acs::llcorner;
    case 201:
    case 213:
    case 214:
    case 218:
      return Acs::ulcorner;
    case 16:
    case 26:
      return Acs::rarrow;
    case 17:
    case 27:
      return Acs::larrow;
    case 24:
    case 30:
      return Acs::uarrow;
    case 25:
    case 31:
      return Acs::darrow;
    // The three shades become one here, and kHighAscii gives '#' for each of them too.
    case 176:
    case 177:
    case 178:
      return Acs::ckboard;
    // Only the full block maps; the half blocks 220-223 fall to none and keep their ASCII '#'.
    case 219:
      return Acs::block;
    case 7:
    case 249:
    case 250:
      return Acs::bullet;
    case 4:
      return Acs::diamond;
    case 248:
      return Acs::degree;
    case 241:
      return Acs::plminus;
    case 243:
      return Acs::lequal;
    case 242:
      return Acs::gequal;
    case 227:
      return Acs::pi;
    // Letters, digits and the remaining symbols have no such form, which leaves the ASCII
    // character to be shown.
    default:
      return Acs::none;
  }
}

char ascii_of(std::uint8_t ch) {
  if (ch < 32) return kLowAscii[ch];
  if (ch < 127) return static_cast<char>(ch);
  return kHighAscii[ch - 127];
}

}  // namespace

char32_t cp437_to_unicode(std::uint8_t ch) {
  // 127 must miss the ASCII range below, since its glyph is '⌂' and not a control code.
  if (ch < 32) return kLow[ch];
  if (ch < 127) return ch;
  return kHigh[ch - 127];
}

std::optional<std::uint8_t> unicode_to_cp437(char32_t u) {
  if (u >= 32 && u < 127) return static_cast<std::uint8_t>(u);
  // The index turns back into the byte: 'é' is entry 3, hence 130. The last entry, 128, gives 255,
  // so the cast cannot overflow.
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == u) return static_cast<std::uint8_t>(127 + i);
  return std::nullopt;
}

namespace {

// The length of the well-formed UTF-8 character at text[i] and its code
// point; 0 for a byte that starts none (no overlong forms, no surrogates).
std::size_t utf8_at(std::string_view text, std::size_t i, char32_t& u) {
  // Plain char may be signed, which would break the range comparisons below.
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = b(i);
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    // A smaller second byte would be an overlong form of a code point below 0x800.
    if (c == 0xE0) lo = 0xA0;
    // From 0xA0 on, the second byte would give the surrogates, U+D800 to U+DFFF.
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    // Anything higher would pass U+10FFFF.
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // The length test comes first so that a character cut off at the end of the text is not read
  // past it.
  if (i + n > text.size() || b(i + 1) < lo || b(i + 1) > hi) return 0;
  // Keeps the lead byte's payload: 5, 4 or 3 bits for n of 2, 3 or 4. For E2 96 88, u goes from
  // 0x2 to 0x96 to 0x2588, '█'.
  u = c & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    u = (u << 6) | (b(i + k) & 0x3F);
  }
  return n;
}

}  // namespace

// Each pass consumes at least one byte and appends exactly one, so the result never outgrows the
// reserved size. Code page 437 bytes that happen to form valid UTF-8 are converted as well: C3 A9
// becomes the single byte 130.
std::string utf8_to_cp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t u = 0;
    const std::size_t n = static_cast<unsigned char>(text[i]) < 0x80 ? 0 : utf8_at(text, i, u);
    if (n == 0) {
      // Advances one byte only, so decoding resumes at the very next one; a truncated E2 96 comes
      // out as two unchanged cells.
      out.push_back(text[i++]);
      continue;
    }
    const auto ch = unicode_to_cp437(u);
    out.push_back(ch ? static_cast<char>(*ch) : '?');
    i += n;
  }
  return out;
}

Fallback cp437_fallback(std::uint8_t ch) {
  // The order follows Fallback's fields. Byte 205, '═', gives '-' and hline.
  return {ascii_of(ch), acs_of(ch)};
}

}  // namespace rig::platform
