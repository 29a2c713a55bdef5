// Changed cells to terminal bytes, with the attribute and cursor state the
// terminal was last sent.
#include "platform/terminal_output.h"

#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/screen_diff.h"

namespace rig::platform {

namespace {

// Picks one to four bytes by the size of u, the lead byte first and then six bits to each byte
// that follows. U+2500 takes the three-byte branch and gives E2 94 80. Nothing checks for
// surrogates or values past U+10FFFF, so the caller must pass a real code point.
void append_utf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (u >> 18)));
    out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

// The VT100 name of each line and symbol character, the key of acsc.
char vt100_name(Acs a) {
  switch (a) {
    case Acs::hline:
      return 'q';
    case Acs::vline:
      return 'x';
    case Acs::ulcorner:
      return 'l';
    case Acs::urcorner:
      return 'k';
    case Acs::llcorner:
      return 'm';
    case Acs::lrcorner:
      return 'j';
    case Acs::ltee:
      return 't';
    case Acs::rtee:
      return 'u';
    case Acs::ttee:
      return 'w';
    case Acs::btee:
      return 'v';
    case Acs::plus:
      return 'n';
    case Acs::rarrow:
      return '+';
    case Acs::larrow:
      return ',';
    case Acs::uarrow:
      return '-';
    case Acs::darrow:
      return '.';
    case Acs::ckboard:
      return 'a';
    case Acs::block:
      return '0';
    case Acs::bullet:
      return '~';
    case Acs::diamond:
      return '`';
    case Acs::degree:
      return 'f';
    case Acs::plminus:
      return 'g';
    case Acs::lequal:
      return 'y';
    case Acs::gequal:
      return 'z';
    case Acs::pi:
      return '{';
    case Acs::none:
      break;
  }
  // Reached for Acs::none, which has no acsc key; fallback_glyphs() skips that value before it
  // calls here.
  return 0;
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The shorter of best and candidate, an empty optional standing for "cannot".
void keep_shorter(std::optional<std::string>& best, std::optional<std::string> candidate) {
  // Strictly shorter wins, so on a tie the earlier candidate stays; the order in which callers
  // offer their strings decides between equals.
  if (candidate && (!best || candidate->size() < best->size())) best = std::move(candidate);
}

// Single-step moves repeated only while that can still be the cheapest.
constexpr int kMaxSteps = 8;
// Unchanged cells rewritten to get past them, at most: a cursor address is shorter.
constexpr int kMaxGap = 12;

}  // namespace

GlyphTable utf8_glyphs() {
  GlyphTable t;
  for (int ch = 0; ch < 256; ++ch)
    append_utf8(t[static_cast<std::size_t>(ch)].bytes,
                cp437_to_unicode(static_cast<std::uint8_t>(ch)));
  return t;
}

GlyphTable fallback_glyphs(std::string_view acsc, bool acs_mode) {
  GlyphTable t;
  for (int ch = 0; ch < 256; ++ch) {
    Glyph& g = t[static_cast<std::size_t>(ch)];
    const Fallback fb = cp437_fallback(static_cast<std::uint8_t>(ch));
    g.bytes = std::string(1, fb.ascii);
    if (!acs_mode || fb.acs == Acs::none) continue;
    const char name = vt100_name(fb.acs);
    // acsc is a run of pairs, the VT100 name and then the byte to send for it. With "qDx3", a
    // horizontal line finds 'q' at 0 and sends 'D' in the alternate set. Testing i + 1 keeps an
    // odd last character, or an empty string, from being read past its end.
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
      if (acsc[i] != name) continue;
      g.bytes = std::string(1, acsc[i + 1]);
      g.acs = true;
      break;
    }
  }
  return t;
}

TerminalOutput::TerminalOutput(TermCaps caps, GlyphTable glyphs, ColorMode mode)
    : caps_(std::move(caps)), glyphs_(std::move(glyphs)), mode_(mode) {
  // Where sgr0 holds rmacs (as xterm's "\e(B\e[m" does), normal attributes
  // also mean the standard character set.
  sgr0_ends_acs_ = !caps_.rmacs.empty() && caps_.sgr0.find(caps_.rmacs) != std::string::npos;
}

// Attributes and colours the terminal has no string for are dropped here, a colour becoming -1 for
// the default. The pen therefore holds just what can be sent, and two cells that differ only in
// something the terminal cannot show compare equal in horizontal(). The glyph pointer refers into
// glyphs_ and is good as long as this object lives.
TerminalOutput::Look TerminalOutput::look(Cell c) const {
  const Style s = style_for(c.attr, mode_);
  auto colour = [](const std::array<std::string, 16>& set, short n) -> short {
    return n >= 0 && n < 16 && !set[static_cast<std::size_t>(n)].empty() ? n : short{-1};
  };
  Pen p;
  p.fg = colour(caps_.setaf, s.fg);
  p.bg = colour(caps_.setab, s.bg);
  p.bold = s.bold && !caps_.bold.empty();
  p.blink = s.blink && !caps_.blink.empty();
  p.reverse = s.reverse && !caps_.rev.empty();
  // A hidden character becomes a space but keeps its pen, so its background still shows.
  const std::uint8_t ch = s.hidden ? ' ' : c.ch;
  return {p, &glyphs_[ch]};
}

// st_.acs has three states: on, off and unknown. If sgr0 does not contain rmacs, a set that was on
// may or may not survive it, so it becomes unknown and set_pen() will send smacs or rmacs
// outright.
void TerminalOutput::normal(std::string& out) {
  out += caps_.sgr0;
  st_.pen = Pen{};
  if (sgr0_ends_acs_)
    st_.acs = false;
  else if (st_.acs != false)
    st_.acs.reset();
}

void TerminalOutput::set_pen(std::string& out, const Pen& want, bool want_acs) {
  if (!st_.pen) {
    normal(out);
  } else {
    // Bold, blink and reverse have no "off" of their own here, nor do the
    // default colours: only sgr0 takes them away.
    const Pen& cur = *st_.pen;
    // After the reset the wanted attributes must all be sent again. Going from bold on colour 7 to
    // plain colour 7 sends sgr0, which leaves fg at -1, and then setaf[7] once more.
    if ((cur.bold && !want.bold) || (cur.blink && !want.blink) || (cur.reverse && !want.reverse) ||
        (want.fg < 0 && cur.fg >= 0) || (want.bg < 0 && cur.bg >= 0))
      normal(out);
  }
  // The pen is known by now, since normal() fills it in when it was empty.
  Pen& cur = *st_.pen;
  if (want.bold && !cur.bold) out += caps_.bold;
  if (want.blink && !cur.blink) out += caps_.blink;
  if (want.reverse && !cur.reverse) out += caps_.rev;
  if (want.fg >= 0 && want.fg != cur.fg) out += caps_.setaf[static_cast<std::size_t>(want.fg)];
  if (want.bg >= 0 && want.bg != cur.bg) out += caps_.setab[static_cast<std::size_t>(want.bg)];
  cur = want;
  // Comes after the attributes because normal() may just have changed the character set. An
  // unknown state differs from both true and false, so the string is then sent.
  if (st_.acs != want_acs) {
    out += want_acs ? caps_.smacs : caps_.rmacs;
    st_.acs = want_acs;
  }
}

void TerminalOutput::clear_screen(std::string& out, const TerminalLayout& layout) {
  st_.row = 0;
  st_.col = 0;
  if (!caps_.clear.empty()) {
    out += caps_.clear;
  } else if (!caps_.ed.empty()) {
    // ed erases from the cursor to the end of the screen, so the cursor has to go home first.
    out += caps_.cup(0, 0) + caps_.ed;
  } else {
    for (int r = 0; r < layout.rows; ++r) {
      // A blank in the last cell would scroll the screen, so the bottom row gets one fewer: 79 on
      // an 80-column terminal.
      const bool last = r == layout.rows - 1 && caps_.last_cell_scrolls;
      out += caps_.cup(r, 0) + std::string(static_cast<std::size_t>(layout.cols - last), ' ');
    }
    st_.row = -1;  // at the end of the last row, or past it
    st_.col = -1;
  }
}

// Gives the shortest bytes from column `from` to `to` within one row, an empty string when they
// are equal, and nothing when the terminal has no way to do it. It only compares; move() records
// the new position.
std::optional<std::string> TerminalOutput::horizontal(int from, int to, const Screen& now,
                                                      int screen_row) const {
  if (from == to) return std::string();
  std::optional<std::string> best;
  const int n = to > from ? to - from : from - to;
  if (to > from) {
    if (!caps_.cuf1.empty() && n <= kMaxSteps) keep_shorter(best, repeat(caps_.cuf1, n));
    if (caps_.cuf) keep_shorter(best, caps_.cuf(n));
    // Rewrite the cells in between, where they need what is in force now.
    if (n <= kMaxGap && st_.pen && st_.acs.has_value()) {
      std::string gap;
      bool ok = true;
      for (int c = from; c < to && ok; ++c) {
        const Look l = look(now.at(c + 1, screen_row));  // terminal column c is screen column c + 1
        // Any cell needing another pen or character set rules the rewrite out, as switching would
        // cost more and change the state. Passing two matching one-byte cells costs 2 bytes,
        // against 4 for "\e[2C".
        ok = l.pen == *st_.pen && l.glyph->acs == *st_.acs;
        gap += l.glyph->bytes;
      }
      if (ok) keep_shorter(best, std::move(gap));
    }
  } else {
    if (!caps_.cub1.empty() && n <= kMaxSteps) keep_shorter(best, repeat(caps_.cub1, n));
    if (caps_.cub) keep_shorter(best, caps_.cub(n));
    if (to == 0 && !caps_.cr.empty()) keep_shorter(best, caps_.cr);
  }
  if (caps_.hpa) keep_shorter(best, caps_.hpa(to));
  return best;
}

// Compares an absolute address with relative moves and sends the shortest. An unknown position is
// -1, which equals no real target and leaves cup as the one candidate.
void TerminalOutput::move(std::string& out, int row, int col, const Screen& now, int screen_row) {
  if (st_.row == row && st_.col == col) return;
  if (!caps_.move_in_standout && st_.pen && (st_.pen->bold || st_.pen->blink || st_.pen->reverse))
    normal(out);
  std::optional<std::string> best;
  if (caps_.cup) best = caps_.cup(row, col);
  if (st_.row >= 0 && st_.col >= 0) {
    std::optional<std::string> vert;
    const int n = row > st_.row ? row - st_.row : st_.row - row;
    if (row == st_.row) {
      vert = std::string();
    } else if (row < st_.row) {
      if (!caps_.cuu1.empty() && n <= kMaxSteps) keep_shorter(vert, repeat(caps_.cuu1, n));
      if (caps_.cuu) keep_shorter(vert, caps_.cuu(n));
    } else {
      // A newline may also return the carriage, or scroll: never used to go down.
      if (!caps_.cud1.empty() && caps_.cud1 != "\n" && n <= kMaxSteps)
        keep_shorter(vert, repeat(caps_.cud1, n));
      if (caps_.cud) keep_shorter(vert, caps_.cud(n));
    }
    if (row != st_.row && caps_.vpa) keep_shorter(vert, caps_.vpa(row));
    if (vert) {
      // The vertical part goes first because horizontal() may rewrite cells of the target row.
      if (auto h = horizontal(st_.col, col, now, screen_row)) keep_shorter(best, *vert + *h);
      // Returning to column 0 and going forward can beat going back: from column 70 to 2, a
      // carriage return and two rewritten cells make 3 bytes, while "\e[68D" takes 5. Column 0
      // itself is handled inside horizontal().
      if (col < st_.col && !caps_.cr.empty() && col > 0)
        if (auto h = horizontal(0, col, now, screen_row)) keep_shorter(best, *vert + caps_.cr + *h);
    }
  }
  if (best) out += *best;
  st_.row = row;
  st_.col = col;
}

bool TerminalOutput::scrolls_on(int row, int col, const TerminalLayout& layout) const {
  return caps_.last_cell_scrolls && row == layout.rows - 1 && col == layout.cols - 1;
}

// Expects the cursor to be at row, col already, which update() ensures with move().
void TerminalOutput::put(std::string& out, Cell c, int row, int col, const TerminalLayout& layout) {
  const Look l = look(c);
  if (scrolls_on(row, col, layout)) {
    set_pen(out, l.pen, l.glyph->acs);
    // With automatic margins off, the character in the bottom right cell does not wrap and scroll;
    // they go back on straight after.
    out += caps_.rmam + l.glyph->bytes + caps_.smam;
  } else {
    set_pen(out, l.pen, l.glyph->acs);
    out += l.glyph->bytes;
  }
  // After the last column the cursor waits to wrap, or has wrapped: only an
  // address is sure to put it somewhere known again.
  if (col + 1 >= layout.cols) {
    st_.row = -1;
    st_.col = -1;
  } else {
    st_.col = col + 1;
  }
}

void TerminalOutput::show_cursor(std::string& out, bool visible) {
  const int v = visible ? 1 : 0;
  if (st_.cursor_visible == v) return;
  out += visible ? caps_.cnorm : caps_.civis;
  st_.cursor_visible = v;
}

// st_ is changed as the bytes are built, before they are sent. The caller must send them all in
// order, or call forget() if that fails, as Terminal::Impl::send() does.
std::string TerminalOutput::update(const Screen* shown, const Screen& now,
                                   const TerminalLayout& layout) {
  std::string out;
  if (layout.too_small()) return out;
  std::vector<CellRun> runs;
  if (shown) {
    runs = changed_runs(*shown, now);
  } else {
    // Attributes are reset before clearing, since an erase may fill the screen with the background
    // colour in force.
    normal(out);
    clear_screen(out, layout);
    runs = all_runs();
  }
  for (const CellRun& run : runs) {
    const int y = layout.term_row(run.row);
    // Row 24 has no place on a 24-row terminal, so its changes are skipped.
    if (y < 0) continue;
    for (int c = run.col; c < run.col + run.len; ++c) {
      const int x = TerminalLayout::term_col(c);
      // Left out rather than scroll the whole terminal.
      if (scrolls_on(y, x, layout) && (caps_.rmam.empty() || caps_.smam.empty())) continue;
      move(out, y, x, now, run.row);
      put(out, now.at(c, run.row), y, x, layout);
    }
  }
  // The cursor is placed last because writing cells moves it. On a row that is not shown, or off
  // the screen, it is hidden instead.
  const int col = now.cursor_col(), row = now.cursor_row();
  const int y = Screen::on_screen(col, row) ? layout.term_row(row) : -1;
  if (y >= 0) {
    move(out, y, TerminalLayout::term_col(col), now, row);
    show_cursor(out, true);
  } else {
    show_cursor(out, false);
  }
  return out;
}

std::string TerminalOutput::message(std::string_view text, const TerminalLayout& layout) {
  std::string out;
  normal(out);
  clear_screen(out, layout);
  // Needed after clearing with blanks, which leaves the position unknown.
  if (st_.row != 0 || st_.col != 0) out += caps_.cup(0, 0);
  out += text;
  st_.row = -1;  // it may have wrapped
  st_.col = -1;
  show_cursor(out, false);
  return out;
}

std::string TerminalOutput::hand_back() {
  std::string out;
  // An unknown pen also differs from the default one, so sgr0 is sent then too. If sgr0 holds
  // rmacs, st_.acs is false afterwards and the next line does not send it twice.
  if (st_.pen != Pen{}) normal(out);
  if (st_.acs != false && !caps_.rmacs.empty()) out += caps_.rmacs;
  st_.acs = false;
  if (mode_ != ColorMode::mono) out += caps_.op;
  show_cursor(out, true);
  return out;
}

}  // namespace rig::platform
