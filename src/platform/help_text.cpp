// Wrapping a paragraph of --help.
#include "platform/help_text.h"

#include <vector>

namespace rig::platform {

std::string hanging_paragraph(std::string_view lead, std::string_view text, std::size_t column,
                              std::size_t width) {
  std::vector<std::string_view> words;
  for (std::size_t i = 0; i < text.size();) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  if (words.empty()) return std::string(lead) + "\n";
  std::string out(lead);
  // At least one blank must part lead and text: with column 7, a lead of six characters stays on
  // the line and one of seven stands alone.
  if (out.size() + 1 > column) {
    out += '\n';
    out.append(column, ' ');
  } else {
    out.append(column - out.size(), ' ');
  }
  std::size_t used = column;
  bool first = true;
  for (std::string_view w : words) {
    // The 1 is the blank before the word: at width 79 with 74 used, four letters fit and five
    // wrap. A line's first word skips the test, so an overlong one leaves no empty line before it.
    if (!first && used + 1 + w.size() > width) {
      out += '\n';
      out.append(column, ' ');
      used = column;
      first = true;
    }
    if (!first) {
      out += ' ';
      ++used;
    }
    out += w;
    used += w.size();
    first = false;
  }
  out += '\n';
  return out;
}

}  // namespace rig::platform
