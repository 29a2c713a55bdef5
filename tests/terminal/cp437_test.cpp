/*
 * Checks the conversions between code page 437 and Unicode: code to glyph, typed character back to
 * code, a glyph's ASCII and curses substitutes, and whole UTF-8 strings. Tables of known pairs are
 * backed by loops over the codes, with the system's iconv as a second source for the upper half.
 * The mapping is not symmetric: code 16 shows as ►, but ► does not convert back.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <clocale>
#include <cwchar>

using rig::platform::Acs;
using rig::platform::cp437_fallback;
using rig::platform::cp437_to_unicode;
using rig::platform::unicode_to_cp437;
using rig::platform::utf8_to_cp437;

TEST(Cp437, TheProgramsSymbolsAndBoxCharactersHaveTheirUnicodeForms) {
  const std::pair<int, char32_t> cases[] = {
      {16, U'►'},  {17, U'◄'},  {18, U'↕'},  {24, U'↑'},  {25, U'↓'},  {26, U'→'},
      {29, U'↔'},  {179, U'│'}, {185, U'╣'}, {186, U'║'}, {187, U'╗'}, {188, U'╝'},
      {196, U'─'}, {198, U'╞'}, {200, U'╚'}, {201, U'╔'}, {204, U'╠'}, {205, U'═'},
      {207, U'╧'}, {209, U'╤'}, {0, U' '},   {'A', U'A'}, {127, U'⌂'}, {255, U'\u00A0'},
  };
  for (auto [ch, u] : cases) EXPECT_EQ(cp437_to_unicode(static_cast<std::uint8_t>(ch)), u) << ch;
}

TEST(Cp437, UpperHalfAgreesWithTheSystemsCodePage437) {
  // Naming the byte order keeps iconv from writing a byte order mark, which would fill the four
  // bytes of out.
  iconv_t cd = iconv_open("UTF-32LE", "IBM437");
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no IBM437 converter";
  // Lower codes are left out because iconv gives control characters below 32, where
  // cp437_to_unicode gives glyphs.
  for (int ch = 128; ch < 256; ++ch) {
    char in = static_cast<char>(ch);
    char32_t out = 0;
    char* ip = &in;
    char* op = reinterpret_cast<char*>(&out);
    // iconv moves the pointers and reduces the counts, so they are set afresh for each code.
    size_t il = 1, ol = sizeof out;
    ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<size_t>(-1)) << ch;
    EXPECT_EQ(cp437_to_unicode(static_cast<std::uint8_t>(ch)), out) << ch;
  }
  iconv_close(cd);
}

TEST(Cp437, EveryGlyphTakesOneTerminalCellAndTypedCharactersMapBack) {
  // wcwidth depends on the locale and would return -1 for the box characters in the plain C
  // locale.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int ch = 0; ch < 256; ++ch) {
    char32_t u = cp437_to_unicode(static_cast<std::uint8_t>(ch));
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(u)), 1) << ch;
    // Code 0 shows as a space, which maps back to 32, so the round trip can only hold from 32 up.
    if (ch >= 32) {
      EXPECT_EQ(unicode_to_cp437(u), static_cast<std::uint8_t>(ch)) << ch;
    }
  }
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_CTYPE, "C");
  EXPECT_EQ(unicode_to_cp437(U'►'), std::nullopt);  // control glyphs are never typed
  EXPECT_EQ(unicode_to_cp437(U'€'), std::nullopt);
}

TEST(Cp437, FallbacksArePrintableAsciiAndLinesUseCursesLineDrawing) {
  for (int ch = 0; ch < 256; ++ch) {
    char a = cp437_fallback(static_cast<std::uint8_t>(ch)).ascii;
    EXPECT_TRUE(a >= 32 && a < 127) << ch;
    if (ch >= 32 && ch < 127) {
      EXPECT_EQ(a, ch);
    }
  }
  const std::tuple<int, char, Acs> cases[] = {
      {201, '+', Acs::ulcorner}, {187, '+', Acs::urcorner}, {200, '+', Acs::llcorner},
      {188, '+', Acs::lrcorner}, {205, '-', Acs::hline},    {196, '-', Acs::hline},
      {186, '|', Acs::vline},    {179, '|', Acs::vline},    {204, '+', Acs::ltee},
      {185, '+', Acs::rtee},     {209, '+', Acs::ttee},     {207, '+', Acs::btee},
      {198, '+', Acs::ltee},     {16, '>', Acs::rarrow},    {17, '<', Acs::larrow},
      {24, '^', Acs::uarrow},    {25, 'v', Acs::darrow},    {26, '>', Acs::rarrow},
      {18, '|', Acs::none},      {29, '-', Acs::none},      {130, 'e', Acs::none},
  };
  for (auto [ch, ascii, acs] : cases) {
    auto fb = cp437_fallback(static_cast<std::uint8_t>(ch));
    EXPECT_EQ(fb.ascii, ascii) << ch;
    EXPECT_EQ(fb.acs, acs) << ch;
  }
}

TEST(Cp437, Utf8TextTakesTheGlyphsOfCodePage437AndAQuestionMarkWhereItHasNone) {
  // The literals are split before "e.mem" because a hex escape takes in every hex digit after it,
  // and e is one.
  const std::pair<std::string, std::string> cases[] = {
      {"/home/j\xC3\xBCrgen/Stra\xC3\x9F"
       "e.mem",
       "/home/j\x81rgen/Stra\xE1"
       "e.mem"},
      {"\xE2\x82\xAC 5 \xC2\xB0", "? 5 \xF8"},             // no euro sign in the code page
      {"\xF0\x9F\x93\xBB radio", "? radio"},               // four bytes, one cell
      {"\xE2\x96\xBA", "?"},                               // a control glyph is never text
      {"DOS \x81\xE1 text", "DOS \x81\xE1 text"},          // not UTF-8: as it is
      {"cut \xC3", "cut \xC3"},                            // a character cut short
      {"\xC0\xAF \xED\xA0\x80", "\xC0\xAF \xED\xA0\x80"},  // overlong, surrogate
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(utf8_to_cp437(in), want) << in;
}
