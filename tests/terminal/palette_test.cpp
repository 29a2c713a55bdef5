/*
 * Checks style_for(), which turns a PC attribute byte into what a sixteen-colour, eight-colour or
 * monochrome terminal can show. The byte holds the foreground in bits 0 to 2, brightness in bit 3,
 * the background in bits 4 to 6 and blink in bit 7.
 */
#include "platform/palette.h"

#include <gtest/gtest.h>

using rig::platform::ColorMode;
using rig::platform::Style;
using rig::platform::style_for;
namespace ansi = rig::platform::ansi;

namespace {
// Reverse and hidden stay false: with colours, the two colour numbers do that work.
Style colour(short fg, short bg, bool bold = false, bool blink = false) {
  return Style{fg, bg, bold, blink, false, false};
}
// -1 for both colours means that none is set.
Style mono(bool bold, bool blink, bool reverse, bool hidden = false) {
  return Style{-1, -1, bold, blink, reverse, hidden};
}
}  // namespace

// The program's own attributes: frame 4, legend 31, CAT off 79, alarm 207,
// blank 0, default text 3, browser bar 0x70, quick status 0x1E.
TEST(Palette, SixteenColourTerminalsGetThePcPaletteAndBlink) {
  EXPECT_EQ(style_for(4, ColorMode::colors16), colour(ansi::kRed, ansi::kBlack));
  EXPECT_EQ(style_for(31, ColorMode::colors16), colour(ansi::kWhite + 8, ansi::kBlue));
  EXPECT_EQ(style_for(79, ColorMode::colors16), colour(ansi::kWhite + 8, ansi::kRed));
  // 207 is 0xCF: blink, background 4 (PC red) and foreground 15, which is white plus 8.
  EXPECT_EQ(style_for(207, ColorMode::colors16), colour(ansi::kWhite + 8, ansi::kRed, false, true));
  EXPECT_EQ(style_for(3, ColorMode::colors16), colour(ansi::kCyan, ansi::kBlack));
  EXPECT_EQ(style_for(6, ColorMode::colors16), colour(ansi::kYellow, ansi::kBlack));  // brown
  EXPECT_EQ(style_for(0x1E, ColorMode::colors16), colour(ansi::kYellow + 8, ansi::kBlue));
  EXPECT_EQ(style_for(0x70, ColorMode::colors16), colour(ansi::kBlack, ansi::kWhite));
  EXPECT_EQ(style_for(0x08, ColorMode::colors16), colour(ansi::kBlack + 8, ansi::kBlack));
}

TEST(Palette, EightColourTerminalsShowBrightForegroundsInBold) {
  // With eight colours there is no white + 8, so brightness moves into the bold flag.
  EXPECT_EQ(style_for(31, ColorMode::colors8), colour(ansi::kWhite, ansi::kBlue, true));
  EXPECT_EQ(style_for(207, ColorMode::colors8), colour(ansi::kWhite, ansi::kRed, true, true));
  EXPECT_EQ(style_for(0x1E, ColorMode::colors8), colour(ansi::kYellow, ansi::kBlue, true));
  EXPECT_EQ(style_for(4, ColorMode::colors8), colour(ansi::kRed, ansi::kBlack));
  // The pause prompt, blinking cyan.
  EXPECT_EQ(style_for(0x83, ColorMode::colors8), colour(ansi::kCyan, ansi::kBlack, false, true));
}

// Bit 3 becomes bold and a background other than black becomes reverse.
TEST(Palette, MonochromeKeepsEveryTextReadableAndBlanksStayBlank) {
  EXPECT_EQ(style_for(4, ColorMode::mono), mono(false, false, false));           // frame
  EXPECT_EQ(style_for(3, ColorMode::mono), mono(false, false, false));           // default text
  EXPECT_EQ(style_for(15, ColorMode::mono), mono(true, false, false));           // status values
  EXPECT_EQ(style_for(31, ColorMode::mono), mono(true, false, true));            // legend
  EXPECT_EQ(style_for(79, ColorMode::mono), mono(true, false, true));            // CAT is OFF
  EXPECT_EQ(style_for(207, ColorMode::mono), mono(true, true, true));            // positioned alarm
  EXPECT_EQ(style_for(0x70, ColorMode::mono), mono(false, false, true));         // browser bar
  EXPECT_EQ(style_for(0, ColorMode::mono), mono(false, false, false, true));     // blanked alarm
  EXPECT_EQ(style_for(0x80, ColorMode::mono), mono(false, false, false, true));  // blinking too
  // Equal foreground and background hide text on a colour screen, so hidden must be set here;
  // reverse alone would make it readable.
  EXPECT_EQ(style_for(0x11, ColorMode::mono), mono(false, false, true, true));   // blue on blue
}
