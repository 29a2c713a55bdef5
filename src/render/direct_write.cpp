/*
 * Puts a string into consecutive cells of one row, cutting it at the right edge instead of
 * wrapping: from column 78, three characters fit.
 */
#include "render/direct_write.h"

namespace rig::render {

void ScreenCellWriter::SCREENWRITE(std::string_view s, int col, int row, int attr) {
  if (s.size() > 86) s = s.substr(0, 86);  // the argument holds at most 86 characters
  for (std::size_t i = 0; i < s.size(); ++i) {
    const int c = col + static_cast<int>(i);
    if (c > platform::Screen::kCols) break;
    screen_.put(c, row,
                platform::Cell{static_cast<std::uint8_t>(s[i]), static_cast<std::uint8_t>(attr)});
  }
}

}  // namespace rig::render
