// Laying out the text of --help: a paragraph wrapped at word boundaries under
// a lead ("  --port DEVICE", "   64"), hanging at a fixed column.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rig::platform {

constexpr std::size_t kHelpWidth = 79;

// lead, then text from column `column` (0-based), wrapped so that no line is
// wider than `width`; continuation lines start at `column` too. A lead that
// reaches the column stands on a line of its own. A word wider than the room
// stays whole. Each line ends in '\n'.
std::string hanging_paragraph(std::string_view lead, std::string_view text, std::size_t column,
                              std::size_t width = kHelpWidth);

}  // namespace rig::platform
