// Whether the program can show its screen here, asked before anything is
// opened. Apart from terminal.cpp because <term.h> defines a macro for every
// terminfo capability name; terminal.h comes first, before they spoil it.
// clang-format off
#include "platform/terminal.h"

#include <curses.h>
#include <term.h>
// clang-format on
#include <unistd.h>

#include <stdexcept>

namespace rig::platform {

void Terminal::check_usable() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    throw std::runtime_error("standard input and output must be a terminal");
  // Only a look at the terminal's description; start() sets the terminal up.
  int err = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &err) != OK)
    throw std::runtime_error("unknown terminal type (TERM)");
  const char* cup = tigetstr(const_cast<char*>("cup"));
  const bool moves = cup != nullptr && cup != reinterpret_cast<const char*>(-1) && *cup;
  del_curterm(cur_term);
  if (!moves) throw std::runtime_error("the terminal type (TERM) cannot move the cursor");
}

}  // namespace rig::platform
