/*
 * Compares the bytes TerminalOutput sends for a change of screen with exact expected strings, then
 * plays random updates back through a small emulator. The tests with exact strings first call
 * set_state() to fix what the terminal is taken to hold, then pass update() the old screen, the
 * new one and the layout. Each update leaves its state for the next, so the old screen must be the
 * one last drawn; a null one asks for a full repaint. Screen positions are column then row from 1,
 * while TermState and the capability functions use row then column from 0.
 */
#include "platform/terminal_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

using rig::platform::Cell;
using rig::platform::ColorMode;
using rig::platform::fallback_glyphs;
using rig::platform::Pen;
using rig::platform::Screen;
using rig::platform::TermCaps;
using rig::platform::TerminalLayout;
using rig::platform::TerminalOutput;
using rig::platform::TermState;
using rig::platform::utf8_glyphs;

namespace {

// kCivis and kCnorm are built from this string during start-up, so it has to stay defined above
// them.
const std::string E = "\x1b[";
const std::string kSgr0 = "\x1b(B\x1b[m";  // as xterm's: it also leaves line drawing
const std::string kSmacs = "\x1b(0", kRmacs = "\x1b(B";
const std::string kCivis = E + "?25l", kCnorm = E + "?25h";

std::string cup(int row, int col) {  // 1-based, as the sequence reads
  return E + std::to_string(row) + ";" + std::to_string(col) + "H";
}

// xterm's strings, the eight-colour entry.
TermCaps xterm() {
  TermCaps c;
  // The arguments count from 0 and the sequence from 1: row 20, column 21 becomes "21;22H".
  c.cup = [](int r, int col) { return cup(r + 1, col + 1); };
  // The inner lambda copies f, because it is called long after n_then has returned.
  auto n_then = [](char f) { return [f](int n) { return E + std::to_string(n) + f; }; };
  c.cuu = n_then('A');
  c.cud = n_then('B');
  c.cuf = n_then('C');
  c.cub = n_then('D');
  c.hpa = [](int col) { return E + std::to_string(col + 1) + "G"; };
  c.vpa = [](int row) { return E + std::to_string(row + 1) + "d"; };
  c.cuu1 = E + "A";
  // The expected strings below go down a row with the parameterised form, not with this newline,
  // and the emulator fails on a newline byte.
  c.cud1 = "\n";
  c.cuf1 = E + "C";
  c.cub1 = "\b";
  c.cr = "\r";
  c.clear = E + "H" + E + "2J";
  c.ed = E + "J";
  c.sgr0 = kSgr0;
  c.bold = E + "1m";
  c.blink = E + "5m";
  c.rev = E + "7m";
  c.op = E + "39;49m";
  // Only colours 0 to 7 are filled in; tests with sixteen colours add 8 to 15 themselves.
  for (int n = 0; n < 8; ++n) {
    c.setaf[static_cast<std::size_t>(n)] = E + "3" + std::to_string(n) + "m";
    c.setab[static_cast<std::size_t>(n)] = E + "4" + std::to_string(n) + "m";
  }
  c.smacs = kSmacs;
  c.rmacs = kRmacs;
  c.civis = kCivis;
  c.cnorm = kCnorm;
  return c;
}

const TerminalLayout k80x25{80, 25};
const TerminalLayout k80x24{80, 24};

// The program's attributes and their pens on eight colours.
constexpr std::uint8_t kLegend = 0x1F;  // bright white on blue
// ANSI numbers: 7 is white, made bright by bold, and 4 is blue, which is 1 in the PC attribute.
const Pen kLegendPen{7, 4, true, false, false};
const Pen kCyanPen{6, 0, false, false, false};  // attribute 3, the default text

// row and col count from 0. The cursor is marked visible so that expected strings need no kCnorm.
TermState known(int row, int col, Pen pen, bool acs = false) {
  TermState st;
  st.pen = pen;
  st.acs = acs;
  st.row = row;
  st.col = col;
  st.cursor_visible = 1;
  return st;
}

void text(Screen& s, int col, int row, const std::string& t, std::uint8_t attr) {
  for (std::size_t i = 0; i < t.size(); ++i)
    s.put(col + static_cast<int>(i), row, Cell{static_cast<std::uint8_t>(t[i]), attr});
}

// The menu idling: its prompt at column 22 of row 21, the clock at the top right.
Screen menu() {
  Screen s;
  text(s, 65, 3, "  0837:33 UTC ", kLegend);
  // This is known(20, 21, ...) counted from 0, so tests starting from that state have the cursor
  // in place already.
  s.set_cursor(22, 21);
  return s;
}

// caps is taken by value, so a test can go on changing its own copy for a second output.
TerminalOutput out(ColorMode mode = ColorMode::colors8, TermCaps caps = xterm()) {
  return TerminalOutput(std::move(caps), utf8_glyphs(), mode);
}

}  // namespace

TEST(TerminalOutput, AnUnchangedScreenSendsNothingAtAll) {
  auto o = out();
  o.set_state(known(20, 21, kLegendPen));
  const Screen s = menu();
  EXPECT_EQ(o.update(&s, s, k80x25), "");
  // Drawn again from nothing, then nothing more to send.
  o.forget();
  // forget() drops the known state, so even the same screen has to be sent in full; that repaint
  // establishes the state the next call relies on.
  EXPECT_NE(o.update(nullptr, s, k80x25), "");
  EXPECT_EQ(o.update(&s, s, k80x25), "");
}

TEST(TerminalOutput, AClockDigitInTheAttributeInForceIsAMoveTheDigitAndTheMoveBack) {
  auto o = out();
  o.set_state(known(20, 21, kLegendPen));
  const Screen before = menu();
  Screen after = before;
  // The text starts at column 65 and the last digit is its ninth character, so it stands at 65 + 8
  // = 73.
  text(after, 73, 3, "4", kLegend);
  EXPECT_EQ(o.update(&before, after, k80x25), cup(3, 73) + "4" + cup(21, 22));
  EXPECT_EQ(o.state(), known(20, 21, kLegendPen));
  // The attribute is left as it is: the next second sends no attribute either.
  Screen later = after;
  text(later, 73, 3, "5", kLegend);
  EXPECT_EQ(o.update(&after, later, k80x25), cup(3, 73) + "5" + cup(21, 22));
}

// Bold and blink can only be switched off through sgr0, which resets the colours as well, so those
// cases must send the colours again. Adding an attribute or changing one colour needs just its own
// string.
TEST(TerminalOutput, AttributeChangesSendOnlyWhatDiffers) {
  const std::string bold_white_blue = E + "1m" + E + "37m" + E + "44m";
  struct Case {
    const char* what;
    ColorMode mode;
    // An empty value means the terminal's attributes are unknown, which forces a reset first.
    std::optional<Pen> from;
    std::uint8_t attr;
    std::string sgr;
  } cases[] = {
      {"same attribute", ColorMode::colors8, kLegendPen, kLegend, ""},
      {"background only", ColorMode::colors8, kLegendPen, 0x4F, E + "41m"},
      {"foreground only", ColorMode::colors8, kLegendPen, 0x1E, E + "33m"},
      {"blink added", ColorMode::colors8, kLegendPen, 0x9F, E + "5m"},
      {"bold taken away", ColorMode::colors8, kLegendPen, 0x17, kSgr0 + E + "37m" + E + "44m"},
      {"blink taken away", ColorMode::colors8, Pen{7, 4, true, true, false}, kLegend,
       kSgr0 + bold_white_blue},
      {"nothing known yet", ColorMode::colors8, std::nullopt, kLegend, kSgr0 + bold_white_blue},
      {"bright colours", ColorMode::colors16, Pen{15, 4}, 0x1E, E + "93m"},
      {"monochrome legend", ColorMode::mono, Pen{}, kLegend, E + "1m" + E + "7m"},
      {"monochrome back to normal", ColorMode::mono, Pen{-1, -1, true, false, true}, 0x03, kSgr0},
  };
  for (const Case& c : cases) {
    TermCaps caps = xterm();
    // Colour 11, bright yellow, becomes "93m", as the bright colours case expects.
    for (int n = 8; n < 16; ++n) {
      caps.setaf[static_cast<std::size_t>(n)] = E + "9" + std::to_string(n - 8) + "m";
      caps.setab[static_cast<std::size_t>(n)] = E + "10" + std::to_string(n - 8) + "m";
    }
    auto o = out(c.mode, caps);
    TermState st = known(0, 0, Pen{});
    st.pen = c.from;
    o.set_state(st);
    Screen before;
    // Writing X in column 1 leaves the cursor in column 2, just where it belongs, so no move mixes
    // with the bytes under test.
    before.set_cursor(2, 1);
    Screen after = before;
    after.put(1, 1, Cell{'X', c.attr});
    EXPECT_EQ(o.update(&before, after, k80x25), c.sgr + "X") << c.what;
  }
}

// Two unchanged cells in the same attribute cost two bytes to write again, against four for a move
// of two columns. Cells in another attribute would need attribute strings too, so there the move
// wins.
TEST(TerminalOutput, MovesBetweenChangesTakeTheShortestForm) {
  Screen before;
  text(before, 1, 5, "abcdefghij", 0x03);
  text(before, 11, 5, "KLMN", 0x0F);
  text(before, 15, 5, "opqr", 0x03);
  before.set_cursor(22, 21);
  struct Case {
    const char* what;
    std::vector<int> cols;  // changed on row 5, to '*' in their own attribute
    int row2_col;           // and this one on row 6, 0 for none
    std::string between;    // after the first '*'
  } cases[] = {
      {"the next cell", {2, 3}, 0, "*"},
      {"over two unchanged cells in the same attribute", {2, 5}, 0, "cd*"},
      {"over cells in another attribute", {9, 16}, 0, E + "6C*"},
      {"one row down, one column left", {4}, 4, E + "1B\b*"},
      {"back to the start of the next row", {9}, 1, E + "1B\r*"},
  };
  for (const Case& c : cases) {
    auto o = out();
    o.set_state(known(0, 0, kCyanPen));
    Screen after = before;
    // Each '*' keeps the attribute of the cell it replaces, so only the path between the changes
    // can differ.
    for (int col : c.cols) after.put(col, 5, Cell{'*', before.at(col, 5).attr});
    if (c.row2_col) after.put(c.row2_col, 6, Cell{'*', 0x03});
    const std::string bytes = o.update(&before, after, k80x25);
    const std::size_t first = bytes.find('*');
    // This must stop the test: npos + 1 wraps to 0, and substr would then compare the whole
    // output.
    ASSERT_NE(first, std::string::npos) << c.what;
    EXPECT_EQ(bytes.substr(first + 1), c.between + cup(21, 22)) << c.what;
  }
}

TEST(TerminalOutput, AfterTheLastColumnOnlyAnAddressPutsTheCursorRight) {
  // The cursor waits at the margin (or has wrapped): a relative move would
  // go wrong, so the next cell is addressed.
  auto o = out();
  o.set_state(known(0, 0, kCyanPen));
  Screen before;
  before.set_cursor(3, 3);
  Screen after = before;
  after.put(80, 2, Cell{'R', 0x03});
  after.put(1, 3, Cell{'L', 0x03});
  // L leaves the cursor in column 2 and the target is column 3, so a single step right ends the
  // update.
  EXPECT_EQ(o.update(&before, after, k80x25), cup(2, 80) + "R" + cup(3, 1) + "L" + E + "C");
  // On a wider terminal column 80 is not the margin.
  auto wide = out();
  wide.set_state(known(0, 0, kCyanPen));
  // Past column 80 there is still room, so down and carriage return work, at five bytes against
  // six for the address.
  EXPECT_EQ(wide.update(&before, after, TerminalLayout{100, 30}),
            cup(2, 80) + "R" + E + "1B\r" + "L" + E + "C");
}

TEST(TerminalOutput, ARepaintClearsInNormalAttributesAndShowsRow25OnThe24thRow) {
  Screen s;
  text(s, 1, 23, "ROW23", 0x03);
  text(s, 1, 24, "ROW24", 0x03);
  text(s, 1, 25, "ROW25", kLegend);
  s.set_cursor(5, 25);
  auto o = out();
  // The state starts with the legend's colours and line drawing on; a clear sent before the reset
  // could fill the terminal with blue.
  o.set_state(known(10, 10, kLegendPen, true));
  const std::string bytes = o.update(nullptr, s, k80x24);
  // Eighty blanks fill the first row up to the margin, so the second has to be addressed. The loop
  // below expects the same of each later row.
  const std::string start =
      kSgr0 + E + "H" + E + "2J" + E + "37m" + E + "40m" + std::string(80, ' ') + cup(2, 1);
  EXPECT_EQ(bytes.substr(0, start.size()), start);
  for (int r = 2; r <= 24; ++r) EXPECT_NE(bytes.find(cup(r, 1)), std::string::npos) << r;
  EXPECT_EQ(bytes.find(cup(25, 1)), std::string::npos);
  // The blanks are white on black, so cyan is switched on for the text alone and white comes back
  // after it.
  EXPECT_NE(bytes.find(cup(23, 1) + E + "36mROW23" + E + "37m"), std::string::npos);
  EXPECT_NE(bytes.find(cup(24, 1) + E + "1m" + E + "44m" + "ROW25"), std::string::npos);
  EXPECT_EQ(bytes.find("ROW24"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - cup(24, 5).size()), cup(24, 5));
}

TEST(TerminalOutput, WithoutUtf8LinesGoThroughTheAlternateCharacterSet) {
  // The map is read in pairs: the line-drawing code, then the character this terminal uses for it.
  // Here the two are equal.
  const std::string acsc = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  Screen before;
  before.set_cursor(1, 2);
  Screen after = before;
  after.put(1, 1, Cell{201, 0x04});  // double top left corner, the frame's red
  after.put(2, 1, Cell{205, 0x04});  // double line
  after.put(3, 1, Cell{'A', 0x04});
  after.put(4, 1, Cell{'B', 0x0C});  // bright: bold on eight colours
  after.put(5, 1, Cell{196, 0x04});
  after.put(6, 1, Cell{'C', 0x04});
  {
    TerminalOutput o(xterm(), fallback_glyphs(acsc, true), ColorMode::colors8);
    // Red on black is already in force, so the output can begin with the line set and no colours.
    o.set_state(known(0, 0, Pen{1, 0}));
    // sgr0 ends the line set here, so no rmacs after it.
    EXPECT_EQ(o.update(&before, after, k80x25), kSmacs + "lq" + kRmacs + "A" + E + "1mB" + kSgr0 +
                                                    E + "31m" + E + "40m" + kSmacs + "q" + kRmacs +
                                                    "C" + E + "1B\r");
    EXPECT_EQ(o.state().acs, false);
  }
  {  // No alternate set, or no line in the terminal's map: plain ASCII.
    TerminalOutput o(xterm(), fallback_glyphs("", false), ColorMode::colors8);
    o.set_state(known(0, 0, Pen{1, 0}));
    EXPECT_EQ(o.update(&before, after, k80x25).substr(0, 3), "+-A");
    // This map has only the horizontal line 'q', so the corner falls back to '+' while 205 still
    // uses the alternate set. The choice is made glyph by glyph.
    EXPECT_EQ(fallback_glyphs("qq", true)[201].bytes, "+");
    EXPECT_FALSE(fallback_glyphs("qq", true)[201].acs);
    EXPECT_TRUE(fallback_glyphs("qq", true)[205].acs);
  }
  // In UTF-8 the glyph itself.
  EXPECT_EQ(utf8_glyphs()[201].bytes, "\u2554");
  EXPECT_EQ(utf8_glyphs()[16].bytes, "\u25ba");
  EXPECT_EQ(utf8_glyphs()['A'].bytes, "A");
}

TEST(TerminalOutput, TheCursorIsHiddenOffTheScreenAndShownAgainOnce) {
  auto o = out();
  o.set_state(known(20, 21, kLegendPen));
  const Screen at_prompt = menu();
  Screen off = at_prompt;
  // 0,0 lies outside the screen, whose positions start at 1, and so asks for no cursor.
  off.set_cursor(0, 0);
  EXPECT_EQ(o.update(&at_prompt, off, k80x25), kCivis);
  EXPECT_EQ(o.update(&off, off, k80x25), "");
  // Hiding kept the known position, so showing the cursor again needs no address.
  EXPECT_EQ(o.update(&off, at_prompt, k80x25), kCnorm);  // it never moved
  // Row 24 is not shown on 24 rows.
  Screen row24 = at_prompt;
  row24.set_cursor(10, 24);
  EXPECT_EQ(o.update(&at_prompt, row24, k80x24), kCivis);
  EXPECT_EQ(o.update(&row24, at_prompt, k80x24), kCnorm);
}

TEST(TerminalOutput, TheLastCellScrollsNoTerminalThatWouldScrollOnIt) {
  Screen before;
  before.set_cursor(1, 1);
  Screen after = before;
  after.put(80, 25, Cell{'Z', 0x03});
  TermCaps caps = xterm();
  caps.last_cell_scrolls = true;
  caps.rmam = E + "?7l";
  caps.smam = E + "?7h";
  {
    auto o = out(ColorMode::colors8, caps);
    o.set_state(known(0, 0, kCyanPen));
    // Automatic wrap is off only while Z is written, and the cursor is then addressed.
    EXPECT_EQ(o.update(&before, after, k80x25), cup(25, 80) + E + "?7lZ" + E + "?7h" + cup(1, 1));
  }
  caps.rmam.clear();
  {
    auto o = out(ColorMode::colors8, caps);
    o.set_state(known(0, 0, kCyanPen));
    // With no way to switch wrap off, the last cell is left undrawn rather than scroll the whole
    // screen.
    EXPECT_EQ(o.update(&before, after, k80x25), "");
  }
}

TEST(TerminalOutput, ATerminalWithoutRelativeMovesOrAttributesGetsAddressesAndPlainText) {
  TermCaps caps;
  caps.cup = xterm().cup;
  caps.clear = xterm().clear;
  auto o = out(ColorMode::mono, caps);
  o.set_state(known(0, 0, Pen{}));
  Screen before;
  before.set_cursor(1, 1);
  Screen after = before;
  after.put(2, 1, Cell{'a', kLegend});  // bold reverse, which it cannot show
  after.put(5, 1, Cell{'b', 0x07});
  // The blanks in between are cheaper written again than skipped.
  EXPECT_EQ(o.update(&before, after, k80x25), " a  b" + cup(1, 1));
}

TEST(TerminalOutput, HandingBackLeavesNormalAttributesAndAVisibleCursor) {
  auto o = out();
  o.set_state(known(3, 3, kLegendPen, true));
  Screen off;
  off.set_cursor(0, 0);
  // Hides the cursor, so that hand_back() has something to restore.
  o.update(&off, off, k80x25);
  // No separate kRmacs is expected although line drawing was on, because kSgr0 ends it too.
  EXPECT_EQ(o.hand_back(), kSgr0 + E + "39;49m" + kCnorm);
  EXPECT_EQ(o.state().pen, Pen{});
  auto mono = out(ColorMode::mono);
  mono.set_state(known(3, 3, Pen{}));
  EXPECT_EQ(mono.hand_back(), "");
  mono.forget();
  // After forget() nothing is known, so the reset and the cursor string are sent even if they may
  // be needless.
  EXPECT_EQ(mono.hand_back(), kSgr0 + kCnorm);
}

TEST(TerminalOutput, TheTooSmallMessageIsAloneOnAClearedTerminal) {
  auto o = out();
  o.set_state(known(3, 3, kLegendPen));
  EXPECT_EQ(o.message("Terminal too small", TerminalLayout{60, 20}),
            kSgr0 + E + "H" + E + "2J" + "Terminal too small" + kCivis);
  // Nothing is assumed of where the cursor went: the next drawing addresses it.
  EXPECT_EQ(o.state().row, -1);
}

namespace {

// Just enough of xterm to play the bytes back: what each cell shows, in which
// attributes and character set, and where the cursor is.
class Emulator {
 public:
  // The character set is part of the comparison: a 'q' drawn as a line and a plain letter q are
  // different cells.
  struct Shown {
    char32_t ch = ' ';
    Pen pen;
    bool acs = false;
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  Emulator(int rows, int cols)
      : rows_(rows), cols_(cols), cells_(static_cast<std::size_t>(rows * cols)) {}

  // Each call must hold complete sequences and characters, as no partial one is carried over.
  // ASSERT macros need a void function, so play() and print() may use them while escape(), which
  // returns an index, uses EXPECT.
  void play(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b) {
        i = escape(bytes, i + 1);
      } else if (b == '\b') {
        wrap_ = false;
        if (col_ > 0) --col_;
        ++i;
      } else if (b == '\r') {
        wrap_ = false;
        col_ = 0;
        ++i;
      } else {
        ASSERT_GE(b, 0x20) << "control byte " << int{b};
        int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for two, three or four bytes.
        // E2 95 94 gives 2, then 0x95, then 0x2554.
        char32_t u = len == 1 ? b : b & (0x3F >> (len - 1));
        for (int k = 1; k < len; ++k)
          u = (u << 6) |
              (static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0x3F);
        print(u);
        i += static_cast<std::size_t>(len);
      }
    }
  }
  const Shown& at(int row, int col) const {
    return cells_[static_cast<std::size_t>(row * cols_ + col)];
  }
  int row() const { return row_; }
  int col() const { return col_; }
  bool cursor_visible() const { return visible_; }

 private:
  void print(char32_t u) {
    // A character in the last column leaves the cursor there, and the wrap happens only when
    // another one is printed. On the bottom row that would scroll, so it fails instead.
    if (wrap_) {
      ASSERT_LT(row_, rows_ - 1) << "would scroll";
      ++row_;
      col_ = 0;
      wrap_ = false;
    }
    cells_[static_cast<std::size_t>(row_ * cols_ + col_)] = {u, pen_, acs_};
    if (col_ == cols_ - 1)
      wrap_ = true;
    else
      ++col_;
  }
  // i is the index just after the ESC; the result is the index just after the sequence.
  std::size_t escape(const std::string& s, std::size_t i) {
    if (s[i] == '(') {
      acs_ = s[i + 1] == '0';
      return i + 2;
    }
    EXPECT_EQ(s[i], '[');
    ++i;
    const bool priv = s[i] == '?';
    if (priv) ++i;
    // A missing parameter counts as 0, so a bare "m" resets the pen; the moves use n, which raises
    // 0 to 1.
    std::vector<int> p{0};
    // Reading s[i] at the string's end yields a NUL, so a cut-off sequence ends the loop and falls
    // into the failing default case.
    for (; std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == ';'; ++i) {
      if (s[i] == ';')
        p.push_back(0);
      else
        p.back() = p.back() * 10 + (s[i] - '0');
    }
    const char f = s[i];
    const int n = std::max(1, p[0]);
    // Attribute and mode changes keep a pending wrap; any other sequence cancels it, as a cursor
    // move does.
    wrap_ = wrap_ && (f == 'm' || f == 'h' || f == 'l');
    switch (f) {
      case 'H':
        row_ = n - 1;
        col_ = std::max(1, p.size() > 1 ? p[1] : 1) - 1;
        break;
      case 'A':
        row_ -= n;
        break;
      case 'B':
        row_ += n;
        break;
      case 'C':
        col_ += n;
        break;
      case 'D':
        col_ -= n;
        break;
      case 'G':
        col_ = n - 1;
        break;
      case 'd':
        row_ = n - 1;
        break;
      case 'J':
        EXPECT_EQ(p[0], 2);
        // Cleared cells take the pen in force, so a clear sent before the attributes are reset
        // shows up as a difference.
        for (auto& c : cells_) c = Shown{' ', pen_, false};
        break;
      case 'm':
        for (int v : p) {
          if (v == 0) pen_ = Pen{};
          if (v == 1) pen_.bold = true;
          if (v == 5) pen_.blink = true;
          if (v == 7) pen_.reverse = true;
          if (v >= 30 && v <= 37) pen_.fg = static_cast<short>(v - 30);
          if (v >= 40 && v <= 47) pen_.bg = static_cast<short>(v - 40);
          if (v >= 90 && v <= 97) pen_.fg = static_cast<short>(v - 90 + 8);
          if (v >= 100 && v <= 107) pen_.bg = static_cast<short>(v - 100 + 8);
          if (v == 39) pen_.fg = -1;
          if (v == 49) pen_.bg = -1;
        }
        break;
      case 'h':
      case 'l':
        EXPECT_TRUE(priv);
        // Other private modes, such as 7 for wrap, are accepted without effect.
        if (p[0] == 25) visible_ = f == 'h';
        break;
      default:
        ADD_FAILURE() << "unknown sequence ending in " << f;
    }
    // Moves are not clamped to the edges, so one that goes too far is reported here rather than
    // hidden.
    EXPECT_TRUE(row_ >= 0 && row_ < rows_ && col_ >= 0 && col_ < cols_)
        << "cursor off the terminal at " << row_ << "," << col_;
    return i + 1;
  }

  int rows_, cols_;
  std::vector<Shown> cells_;
  int row_ = 0, col_ = 0;
  bool wrap_ = false;
  Pen pen_;
  bool acs_ = false;
  bool visible_ = true;
};

}  // namespace

// Whatever changes, playing the update back leaves the terminal exactly as a
// repaint of the new screen would: every cell, its attributes and character
// set, and the cursor.
TEST(TerminalOutput, UpdatesPlayBackToWhatARepaintShows) {
  const std::string acsc = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  struct Setup {
    ColorMode mode;
    bool utf8;
    TerminalLayout layout;
  } setups[] = {
      {ColorMode::colors8, true, k80x25},
      {ColorMode::colors16, true, k80x24},
      {ColorMode::mono, false, k80x25},
      {ColorMode::colors8, false, TerminalLayout{100, 30}},
  };
  const std::uint8_t attrs[] = {0x03, 0x04, 0x07, 0x0F, 0x1F, 0x1E, 0x4F, 0x83, 0x70, 0x00, 0x9F};
  const std::uint8_t chars[] = {' ', 'a', 'Z', '7', 201, 205, 186, 196, 16, 17, 250, 0};
  // The fixed seed lets a failing step be reproduced by running the same build again.
  std::mt19937 rng(767);
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (const Setup& su : setups) {
    TermCaps caps = xterm();
    for (int n = 8; n < 16; ++n) {
      caps.setaf[static_cast<std::size_t>(n)] = E + "9" + std::to_string(n - 8) + "m";
      caps.setab[static_cast<std::size_t>(n)] = E + "10" + std::to_string(n - 8) + "m";
    }
    auto glyphs = [&] { return su.utf8 ? utf8_glyphs() : fallback_glyphs(acsc, true); };
    TerminalOutput o(caps, glyphs(), su.mode);
    Emulator term(su.layout.rows, su.layout.cols);
    Screen shown;
    // The first repaint brings the emulator, the output's state and the blank screen into
    // agreement; every later update builds on that.
    term.play(o.update(nullptr, shown, su.layout));
    for (int step = 0; step < 300; ++step) {
      Screen now = shown;
      for (int k = pick(4); k >= 0; --k) {  // a few runs, some long, some close together
        const int row = 1 + pick(Screen::kRows), col = 1 + pick(Screen::kCols);
        const std::uint8_t attr = attrs[pick(sizeof attrs)];
        // One run in three may be up to 80 cells long, the others up to 4. A run can start at
        // column 80 and go on to 159, so put() has to accept columns off the screen.
        for (int len = 1 + pick(pick(3) == 0 ? 80 : 4), c = col; c < col + len; ++c)
          now.put(c, row,
                  Cell{chars[pick(sizeof chars)], pick(3) ? attr : attrs[pick(sizeof attrs)]});
      }
      // The ranges 0 to 81 and 0 to 26 reach one past each edge, so hidden cursors are covered
      // too. In about half the steps the cursor stays put.
      if (pick(2)) now.set_cursor(pick(82), pick(27));
      // The same output and emulator serve all 300 steps, so a wrong belief about the state in one
      // step can surface in a later one.
      term.play(o.update(&shown, now, su.layout));
      shown = now;

      // The reference comes from an output that knows nothing and a new emulator, so it shares no
      // state with the updates being checked.
      TerminalOutput fresh(caps, glyphs(), su.mode);
      Emulator want(su.layout.rows, su.layout.cols);
      want.play(fresh.update(nullptr, now, su.layout));
      for (int r = 0; r < su.layout.rows; ++r)
        for (int c = 0; c < su.layout.cols; ++c)
          ASSERT_EQ(term.at(r, c), want.at(r, c))
              << "step " << step << " at " << r << "," << c << " mode " << int(su.mode);
      ASSERT_EQ(term.cursor_visible(), want.cursor_visible()) << "step " << step;
      // A hidden cursor may be left anywhere, so its position is compared only while it shows.
      if (want.cursor_visible()) {
        ASSERT_EQ(term.row(), want.row()) << "step " << step;
        ASSERT_EQ(term.col(), want.col()) << "step " << step;
      }
    }
  }
}
