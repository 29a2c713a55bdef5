// The colour scheme of the screens. Console colours and backgrounds go to
// Console::text_color / text_background; attributes are whole cell attribute
// bytes for direct writes (bits 0-3 foreground, 4-6 background, 7 blink).
#pragma once

namespace rig::render {

// Console colours (16 and up: colour mod 16, blinking) and backgrounds.
constexpr int DFG = 3;   // cyan: default text, centred messages; restored after drawing
constexpr int DBG = 0;   // black: default background
constexpr int PFG = 14;  // yellow: labels of the quick status and status screen, listings
constexpr int RFG = 2;   // green: menu lines, prompts and answers
constexpr int SFG = 15;  // white: values from the status record (+16 blinks)
constexpr int EFG = 31;  // blinking white: text of the centred error alarm
constexpr int EBG = 4;   // red: background of that text
constexpr int BFG = 0;   // black: highlight bar of the data-file browser
constexpr int BBG = 15;  // background 15 gives light grey (background is taken mod 8)

// Attributes for direct cell writes.
constexpr int SBA = 4;   // red on black: frame, rules, dividers, selection box
constexpr int CLA = 31;  // white on blue: the clock lines and "  CAT is  ON  "
constexpr int FKA = 31;  // white on blue: the function-key legend
constexpr int COA = 79;  // white on red: "  CAT is OFF  "

// Fixed colours the screens use directly.
constexpr int kQuickStatusBg = 1;  // blue: everything in the quick-status area
constexpr int kPauseFg = 19;       // blinking cyan: the pause prompt

}  // namespace rig::render
