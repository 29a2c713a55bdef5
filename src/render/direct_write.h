// Direct cell writes: text at absolute screen coordinates with one attribute
// for every character, touching no console state (cursor, window, colours).
// The clock and the alarms write this way. Behind the interface stands the
// cell screen of the full-screen program, or a plain terminal for the loader.
#pragma once

#include <string_view>

#include "platform/screen.h"

namespace rig::render {

class CellWriter {
 public:
  virtual ~CellWriter() = default;
  // Writes s from (col, row) rightwards; nothing past column 80 or off the
  // screen is written. An empty string writes nothing.
  virtual void SCREENWRITE(std::string_view s, int col, int row, int attr) = 0;
};

// Direct writes into a cell screen.
class ScreenCellWriter final : public CellWriter {
 public:
  explicit ScreenCellWriter(platform::Screen& screen) : screen_(screen) {}
  void SCREENWRITE(std::string_view s, int col, int row, int attr) override;

 private:
  platform::Screen& screen_;
};

}  // namespace rig::render
