// Direct cell writes on a terminal with ANSI escapes, for the loader's
// positioned alarm: the cursor is saved, the text drawn at its column and row
// in the colours of its PC attribute, and the cursor put back, so that the
// progress line being written is not disturbed.
#pragma once

#include <cstdio>
#include <string>

#include "render/direct_write.h"

namespace rig::loader {

// The SGR sequence for a PC attribute byte: blink from bit 7, background from
// bits 4-6, foreground (bright from 8) from bits 0-3. Attribute 0, the
// blanked alarm, is the terminal's own colours.
std::string sgr_for(int attr);

class AnsiCellWriter final : public render::CellWriter {
 public:
  explicit AnsiCellWriter(std::FILE* out) : out_(out) {}
  void SCREENWRITE(std::string_view s, int col, int row, int attr) override;

 private:
  std::FILE* out_;
};

// Writes nothing: the alarm's timing without a screen.
class NoCells final : public render::CellWriter {
 public:
  void SCREENWRITE(std::string_view, int, int, int) override {}
};

}  // namespace rig::loader
