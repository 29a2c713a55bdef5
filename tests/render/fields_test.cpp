// The field renderers, the tone field and the hexadecimal dump, from status
// records built byte by byte.
#include "render/fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/cat_frames.h"
#include "desk.h"
#include "render/colours.h"
#include "render/hex_dump.h"
#include "render/tone_field.h"

namespace rig::render {
namespace {

using testing::attr_of;
using testing::Desk;

// Builds a record of the given length with the bytes placed from position at onwards, counting
// from 1 as the renderers do. The length is separate from the bytes, so a record can be full-sized
// with only one field filled in.
STRING86 record(std::size_t length, std::size_t at, std::vector<std::uint8_t> bytes) {
  STRING86 r;
  r.set_length(length);
  for (std::size_t i = 0; i < bytes.size(); ++i) r.set_byte(at + i, bytes[i]);
  return r;
}

// The four bytes hold eight decimal digits, two to a byte, with the point after the third: 01 42
// 50 00 is 014.25000, shown as 14.25000. In 01 1A 50 00 the second byte counts as 00, which leaves
// 010.05000.
TEST(Prfreq, NineCellsOfMegahertzThenUnitsOrABlank) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    int col;
    const char* cells;  // from col - 1; '.' untouched
  } cases[] = {
      {{0x01, 0x42, 0x50, 0x00}, 13, ". 14.25000.MHz."},
      {{0x14, 0x50, 0x30, 0x75}, 13, ".145.03075.MHz."},
      {{0x00, 0x05, 0x50, 0x00}, 13, ".  0.55000.MHz."},
      {{0x00, 0x00, 0x00, 0x00}, 13, ".  0.00000.MHz."},
      {{0x99, 0x99, 0x99, 0x99}, 13, ".999.99999.MHz."},
      {{0x01, 0x1A, 0x50, 0x00}, 13, ". 10.05000.MHz."},  // a nibble above 9 reads as 00
      {{0x01, 0x42, 0x50, 0x00}, 8, ". 14.25000 ....."},
      {{0x01, 0x42, 0x50, 0x00}, 3, ". 14.25000 ....."},
  };
  for (const Case& c : cases) {
    Desk d;
    d.fill();
    PRFREQ(d.con, record(86, 2, c.bytes), 2, c.col, 2);
    // Reading starts one cell to the left, so a field that begins too early shows. The dot between
    // number and unit is untouched fill, while the one after MHz is written, as the colour check
    // over four cells confirms.
    EXPECT_EQ(d.screen.text(2, c.col - 1, static_cast<int>(std::strlen(c.cells))), c.cells)
        << c.col << ' ' << c.cells;
    // Column 8 alone has the quick status background; column 3 also drops the unit but keeps the
    // usual one.
    const int bg = c.col == 8 ? kQuickStatusBg : DBG;
    EXPECT_EQ(d.screen.attrs(2, c.col, 9), std::string(9, static_cast<char>(attr_of(SFG, bg))));
    if (c.col > 8) {
      EXPECT_EQ(d.screen.attrs(2, c.col + 10, 4),
                std::string(4, static_cast<char>(attr_of(DFG, DBG))));
    } else {
      EXPECT_EQ(d.attr(c.col + 9, 2), attr_of(SFG, bg));
    }
    EXPECT_EQ(d.con.attr(), attr_of(DFG, DBG));
  }
}

// The upper five bits must not matter: 0xFD & 7 is 5, FSK, and 0x0C & 7 is 4, FM. Values 6 and 7
// name no mode, and their cells read the same as the fill, so no colour is checked for them.
TEST(Prmode, LowThreeBitsChooseTheTextAndRowFourIsBlue) {
  struct Case {
    std::uint8_t byte;
    const char* text;
  } cases[] = {
      {0x00, "LSB"}, {0x01, "USB"}, {0x02, " CW"}, {0x03, " AM"},
      {0x0C, " FM"}, {0xFD, "FSK"}, {0x86, "..."}, {0x07, "..."},
  };
  for (const Case& c : cases) {
    for (int row : {4, 9}) {
      Desk d;
      d.fill();
      PRMODE(d.con, record(86, 20, {c.byte}), 20, 13, row);
      EXPECT_EQ(d.screen.text(row, 12, 5), "." + std::string(c.text) + ".") << int(c.byte);
      if (c.text[0] != '.') {
        EXPECT_EQ(d.attr(13, row), attr_of(SFG, row == 4 ? kQuickStatusBg : DBG));
      }
      EXPECT_EQ(d.con.attr(), attr_of(DFG, DBG));
    }
  }
}

TEST(Prmem, TenRowsOfFrequencyModeAndToneFromAFullRecord) {
  TRXCGLO g;
  g.UPDATE.set_length(86);
  for (int n = 0; n < 10; ++n) {
    // Each channel takes six bytes: four of frequency, then tone, then mode. The tenth starts at
    // 27 + 54 = 81 and ends at 86, the last byte of the record.
    const std::size_t sb = 27 + 6 * n;
    const std::uint8_t f[] = {0x01, static_cast<std::uint8_t>(0x40 + n), 0x50, 0x00};
    for (int i = 0; i < 4; ++i) g.UPDATE.set_byte(sb + i, f[i]);
    g.UPDATE.set_byte(sb + 4, 48);                                // 131.8 Hz
    g.UPDATE.set_byte(sb + 5, static_cast<std::uint8_t>(n % 6));  // LSB ... FSK
  }
  Desk d;
  d.work_window();
  d.con.clear();
  // Ten channels from window row 8 fill screen rows 13 to 22, so row 23 must stay blank.
  PRMEM(d.con, g, 27, 86, 8, 27, 49, 59);
  // Work-window (c, r) is screen (c + 1, r + 5).
  EXPECT_EQ(d.screen.text(13, 28, 14), " 14.05000 MHz.");
  EXPECT_EQ(d.screen.text(13, 50, 3), "LSB");
  // The tone byte holds 48, but without the encoder it is not shown.
  EXPECT_EQ(d.screen.text(13, 60, 10), "   None   ");
  EXPECT_EQ(d.screen.text(22, 28, 14), " 14.95000 MHz.");
  EXPECT_EQ(d.screen.text(22, 50, 3), " AM");  // mode 9 % 6
  EXPECT_EQ(d.screen.text(23, 28, 14), std::string(14, ' '));

  g.station.TONEENC = true;
  d.con.clear();
  PRMEM(d.con, g, 81, 86, 3, 27, 49, 59);  // the last channel alone
  EXPECT_EQ(d.screen.text(8, 60, 10), "131.8  Hz.");

  // Two records too short for the range and one range that runs backwards: each must leave the
  // screen as it was, with no rows drawn in part.
  for (auto [length, sb, eb] : {std::tuple{26, 27, 86}, {85, 27, 86}, {86, 33, 27}}) {
    g.UPDATE.set_length(length);
    d.fill();
    PRMEM(d.con, g, sb, eb, 8, 27, 49, 59);
    std::string untouched;
    for (int r = 0; r < 25; ++r) untouched += std::string(80, '.') + "\n";
    EXPECT_EQ(d.screen.dump(), untouched) << length << ' ' << sb << '-' << eb;
  }
}

// Bit 0 is on the top row, screen row 16, and bit 7 on row 23. 0x12 sets bits 1 and 4 alone, which
// would expose a reversed or shifted order.
TEST(Prstatusbyte, EachBitOnItsRowAtColumn65) {
  struct Case {
    std::uint8_t flags;
    const char* rows[8];
  } cases[] = {
      {0x00,
       {"Receive ", "Ham Bands", "Enabled  ", "Inactive ", " < A >   ", "Inactive ", "Inactive ",
        "Inactive "}},
      {0xFF,
       {"Transmit", "Gen Coverage", "Inhibited", "Active   ", " < B >   ", "Active   ", "Active   ",
        "Active   "}},
      {0x12,
       {"Receive ", "Gen Coverage", "Enabled  ", "Inactive ", " < B >   ", "Inactive ", "Inactive ",
        "Inactive "}},
  };
  for (const Case& c : cases) {
    TRXCGLO g;
    g.UPDATE = record(86, 1, {c.flags});
    Desk d;
    d.fill();
    d.work_window();
    PRSTATUSBYTE(d.con, g);
    for (int bit = 0; bit < 8; ++bit) {
      const std::string text = c.rows[bit];
      // The two extra cells are the fill on either side, so text that is too long or misplaced
      // fails.
      EXPECT_EQ(d.screen.text(16 + bit, 65, text.size() + 2), "." + text + ".")
          << int(c.flags) << " bit " << bit;
      EXPECT_EQ(d.attr(66, 16 + bit), attr_of(SFG, DBG));
    }
    EXPECT_EQ(d.con.attr(), attr_of(SFG, DBG));
  }
}

// The tone starts at the given column and Hz. stands seven cells on, whatever the length of the
// number; the cells between are not written. Two codes may share a tone, as 29 and 62 do, and 0
// and 63 give 0.0. None covers all ten cells.
TEST(Prctcss, ToneInHertzWithEncoderAndNoneWithout) {
  struct Case {
    std::uint8_t code;
    bool toneenc;
    const char* cells;  // from COL, 10 cells; '.' untouched
  } cases[] = {
      {48, true, "131.8..Hz."}, {29, true, "67.0...Hz."},  {62, true, "67.0...Hz."},
      {21, true, "91.5...Hz."}, {30, true, "250.3..Hz."},  {0, true, "0.0....Hz."},
      {63, true, "0.0....Hz."}, {48, false, "   None   "}, {0, false, "   None   "},
  };
  for (const Case& c : cases) {
    TRXCGLO g;
    g.station.TONEENC = c.toneenc;
    Desk d;
    d.fill();
    PRCTCSS(d.con, g, record(86, 6, {c.code}), 6, 40, 10);
    EXPECT_EQ(d.screen.text(10, 40, 10), c.cells) << int(c.code) << ' ' << c.toneenc;
    EXPECT_EQ(d.attr(40, 10), attr_of(SFG, DBG));
    if (c.toneenc) {
      EXPECT_EQ(d.attr(47, 10), attr_of(DFG, DBG));
    }
    EXPECT_EQ(d.con.attr(), attr_of(DFG, DBG));
  }
}

// Each byte becomes two capital hex digits and a blank, the last one too, so five bytes take 15
// cells. Window column 38, row 9 is screen column 39, row 14.
TEST(Whatwasthat, CommandAndEchoAsHexPairsWithBlanks) {
  Desk d;
  d.fill();
  d.work_window();
  WHATWASTHAT(d.con, CHECK, 38, 9);
  WHATWASTHAT(d.con, std::array<std::uint8_t, 5>{0x00, 0x0A, 0x8F, 0xFF, 0x02}, 38, 10);
  EXPECT_EQ(d.screen.text(14, 38, 17), ".00 00 00 00 01 .");
  EXPECT_EQ(d.screen.text(15, 38, 17), ".00 0A 8F FF 02 .");
  EXPECT_EQ(d.screen.attrs(14, 39, 15), std::string(15, static_cast<char>(attr_of(SFG, DBG))));
  EXPECT_EQ(d.con.attr(), attr_of(SFG, DBG));
}

}  // namespace
}  // namespace rig::render
