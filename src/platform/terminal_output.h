// The bytes that bring a terminal up to date with the cell screen. It keeps
// what it last sent (the attributes in force, the alternate character set,
// where the cursor stands, whether it is shown) and sends only what differs:
// the changed cells, the cheapest cursor move between them, the fewest
// attribute changes. Attributes stay as they are after an update; normal ones
// are sent only when the terminal is handed back and before a repaint. The
// terminal's strings come in as a TermCaps (from terminfo in the program, a
// fixed set in tests), so this is plain computation and writes nothing.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/palette.h"
#include "platform/screen.h"
#include "platform/terminal_layout.h"

namespace rig::platform {

// The terminfo strings drawing uses. An empty string or function means the
// terminal lacks it. Rows and columns are 0-based, as on the terminal.
struct TermCaps {
  std::function<std::string(int row, int col)> cup;
  std::function<std::string(int n)> cuu, cud, cuf, cub;  // n rows or columns
  std::function<std::string(int col)> hpa;
  std::function<std::string(int row)> vpa;
  std::string cuu1, cud1, cuf1, cub1, cr;
  std::string clear, ed;  // clear also homes the cursor
  std::string sgr0, bold, blink, rev;
  std::string op;                            // the terminal's own colours again
  std::array<std::string, 16> setaf, setab;  // per colour; empty where it cannot be set
  std::string smacs, rmacs;
  std::string civis, cnorm;
  bool move_in_standout = true;  // msgr: moves are safe with bold, blink or reverse on
  // am without xenl: writing the last cell of the screen scrolls it, unless
  // automatic margins are turned off around it (rmam ... smam).
  bool last_cell_scrolls = false;
  std::string rmam, smam;
};

// How one code page 437 byte is written: its bytes, and whether they are
// meant in the alternate (line drawing) character set.
struct Glyph {
  std::string bytes;
  bool acs = false;
};
using GlyphTable = std::array<Glyph, 256>;

// Every byte as UTF-8 of its code page 437 glyph.
GlyphTable utf8_glyphs();
// For a locale that is not UTF-8: lines and symbols through the alternate
// character set where `acsc` (the terminal's map, pairs of a VT100 name and
// the terminal's character) has them and `acs_mode` says smacs exists,
// everything else as plain ASCII.
GlyphTable fallback_glyphs(std::string_view acsc, bool acs_mode);

// The terminal's drawing attributes (the ones these screens use).
struct Pen {
  short fg = -1;  // terminal colour numbers; -1: the terminal's default
  short bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  friend bool operator==(const Pen&, const Pen&) = default;
};

// What the terminal was last sent. Unknown (nullopt, -1) until sent.
struct TermState {
  std::optional<Pen> pen;
  std::optional<bool> acs;  // alternate character set on
  int row = -1;             // cursor; -1 when not known (after the last column, say)
  int col = -1;
  int cursor_visible = -1;  // 1, 0, or -1 not known
  friend bool operator==(const TermState&, const TermState&) = default;
};

class TerminalOutput {
 public:
  TerminalOutput(TermCaps caps, GlyphTable glyphs, ColorMode mode);

  // The bytes that turn the terminal from showing `shown` into showing
  // `now`, ending with the cursor at now's cursor (hidden when off the
  // terminal). Without `shown` (its content unknown) the terminal is cleared
  // with normal attributes and every cell is drawn.
  std::string update(const Screen* shown, const Screen& now, const TerminalLayout& layout);
  // A cleared terminal showing `text` at the top left and no cursor.
  std::string message(std::string_view text, const TerminalLayout& layout);
  // Normal attributes and colours, the standard character set and a visible
  // cursor, for handing the terminal back.
  std::string hand_back();

  const TermState& state() const { return st_; }
  void set_state(const TermState& st) { st_ = st; }
  // Nothing is known any more about the terminal (a write failed, a shell ran).
  void forget() { st_ = TermState{}; }

 private:
  struct Look {
    Pen pen;
    const Glyph* glyph;
  };
  Look look(Cell c) const;
  void normal(std::string& out);
  void set_pen(std::string& out, const Pen& want, bool want_acs);
  void clear_screen(std::string& out, const TerminalLayout& layout);
  void move(std::string& out, int row, int col, const Screen& now, int screen_row);
  std::optional<std::string> horizontal(int from, int to, const Screen& now, int screen_row) const;
  bool scrolls_on(int row, int col, const TerminalLayout& layout) const;
  void put(std::string& out, Cell c, int row, int col, const TerminalLayout& layout);
  void show_cursor(std::string& out, bool visible);

  TermCaps caps_;
  GlyphTable glyphs_;
  ColorMode mode_;
  bool sgr0_ends_acs_;
  TermState st_;
};

}  // namespace rig::platform
