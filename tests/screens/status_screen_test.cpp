// The radio status screen for records of 86, 26 and 5 bytes, and CHECKSTATUS
// against the simulator.
#include "screens/status_screen.h"

#include <gtest/gtest.h>

#include "codec/freq_forms.h"
#include "common/cat_frames.h"
#include "link/status_record.h"
#include "render/colours.h"
#include "station.h"

namespace rig::screens {
namespace {

using platform::Cell;
using render::SBA;
using testing::attr_of;
using testing::Station;

// Writes one six-byte block of the record: four frequency bytes from pos, then tone, then mode.
// The frequency is in units of 10 Hz, so 705000 stands for 7.05 MHz.
void put_block(STRING86& r, int pos, std::uint32_t units, std::uint8_t tone, std::uint8_t mode) {
  const FreqBytes f = encode_record_freq(units);
  for (int k = 0; k < 4; ++k) r.set_byte(static_cast<std::size_t>(pos + k), f[k]);
  r.set_byte(static_cast<std::size_t>(pos + 4), tone);
  r.set_byte(static_cast<std::size_t>(pos + 5), mode);
}

// Status 29h (transmit, split, memory); operating 145.03075 FM, channel 7;
// clarifier 14.25 USB, VFO A 7.05 LSB, VFO B 21.3 CW; memory n on
// (n + 1) MHz, mode AM, but channel 4 with mode code 6 and channel 9 with 7.
STRING86 full_record() {
  STRING86 r;
  // Bring the record to its full length first; the calls below only overwrite bytes that already
  // exist. Positions count from 1, with the status byte at 1 and the channel at 8.
  for (int i = 0; i < 86; ++i) r.push_back(0);
  r.set_byte(1, 0x29);
  put_block(r, link::record::OPFREQ, 14503075, 48, 0x04);
  r.set_byte(8, 7);
  put_block(r, link::record::CLAR, 1425000, 0, 0x01);
  put_block(r, link::record::VFOA, 705000, 0, 0x00);
  put_block(r, link::record::VFOB, 2130000, 0, 0x02);
  // The codes 0x0B and 0x0F carry bit 3 on top of the mode: 0x0B is 8 + 3 and must still show AM,
  // 0x0F is 8 + 7 and must show blanks. Channel 4 has a plain 6 without that bit.
  for (int n = 0; n < 10; ++n)
    put_block(r, link::record::mem_block(n), static_cast<std::uint32_t>(100000 * (n + 1)), 0,
              n == 4   ? 0x06
              : n == 9 ? 0x0F
                       : 0x0B);
  return r;
}

// Draws the same record cut to the given length, without any exchange with the radio. Only the
// length differs between the tests, so a group that disappears does so because its bytes are no
// longer counted.
void draw(Station& s, std::size_t length) {
  // Dots on an odd attribute make untouched cells visible: a later check for blanks passes only if
  // the screen really wrote blanks there.
  s.screen.clear(Cell{'.', 0x11});
  s.g.UPDATE = full_record();
  s.g.UPDATE.set_length(length);
  // No command is sent here, so the command and echo that rows 3 and 4 display are set by hand.
  s.g.INST = CHECK;
  s.g.ECHO = {0, 0, 0, 0, 1};
  STATUSUPDATE(s.ui, s.g, s.g.UPDATE);
}

TEST(StatusScreen, FullRecordShowsEveryGroup) {
  Station s;
  draw(s, 86);
  const std::uint8_t dfg = attr_of(render::DFG, render::DBG);
  const std::uint8_t pfg = attr_of(render::PFG, render::DBG);
  const std::uint8_t sfg = attr_of(render::SFG, render::DBG);

  // Top area: the command and its echo, the screen's name.
  EXPECT_EQ(s.text(2, 3, 15), "LSD        MSD ");
  EXPECT_EQ(s.text(3, 3, 15), "00 00 00 00 01 ");
  EXPECT_EQ(s.text(4, 3, 15), "00 00 00 00 01 ");
  EXPECT_EQ(s.attr(3, 3), sfg);
  EXPECT_EQ(s.text(4, 31, 20), "Status Update Screen");

  // Headings and the VFO, clarifier rows.
  EXPECT_EQ(s.text(6, 4, 8), "Function");
  EXPECT_EQ(s.text(6, 17, 9), "Frequency");
  EXPECT_EQ(s.text(6, 32, 4), "Mode");
  EXPECT_EQ(s.text(6, 43, 4), "Tone");
  EXPECT_EQ(s.text(6, 57, 19), "Operating Frequency");
  // Mind the argument order: text takes row, column and width, while attr and screen.at take
  // column, then row.
  EXPECT_EQ(s.attr(57, 6), pfg);
  EXPECT_EQ(s.text(8, 3, 48), "  VFO A      7.05000 MHz.    LSB        None    ");
  EXPECT_EQ(s.text(10, 3, 48), "  VFO B     21.30000 MHz.     CW        None    ");
  EXPECT_EQ(s.text(12, 3, 48), "Clarifier   14.25000 MHz.    USB        None    ");
  // One row uses three colours: label from column 5 in PFG, nine-character frequency from column
  // 14 in SFG, unit from column 24 in DFG.
  EXPECT_EQ(s.attr(5, 8), pfg);
  EXPECT_EQ(s.attr(14, 8), sfg);
  EXPECT_EQ(s.attr(24, 8), dfg);

  // The selection box with the operating frequency, and what was selected.
  EXPECT_EQ(s.text(7, 57, 19), "\xC9" + std::string(17, '\xCD') + "\xBB");
  EXPECT_EQ(s.text(8, 57, 19), "\xBA  145.03075 MHz. \xBA");
  EXPECT_EQ(s.text(10, 54, 25), std::string(7, '\xCD') + " Selected " + std::string(8, '\xCD'));
  EXPECT_EQ(s.attr(54, 10), dfg);
  EXPECT_EQ(s.text(11, 55, 23), "Mode     Tone    Memory");
  EXPECT_EQ(s.text(12, 56, 3), " FM");
  EXPECT_EQ(s.text(12, 61, 10), "   None   ");
  EXPECT_EQ(s.text(12, 74, 2), "07");
  EXPECT_EQ(s.attr(74, 12), sfg);

  // Ten memory rows; a mode code of 6 or 7 shows no mode.
  for (int n = 0; n < 10; ++n) {
    const int row = 14 + n;
    EXPECT_EQ(s.text(row, 3, 9), "Memory 0" + std::to_string(n));
    // The frequency is right-aligned in nine characters: memory 0 gives two blanks and 1.00000,
    // memory 9 one blank and 10.00000.
    EXPECT_EQ(s.text(row, 14, 9), (n < 9 ? "  " : " ") + std::to_string(n + 1) + ".00000");
    EXPECT_EQ(s.text(row, 24, 4), "MHz.");
    EXPECT_EQ(s.text(row, 32, 3), n == 4 || n == 9 ? "   " : " AM") << n;
    EXPECT_EQ(s.text(row, 40, 10), "   None   ");
  }

  // The flags, and the heading in the colours the memory rows left.
  EXPECT_EQ(s.text(14, 55, 23), "Status Byte Information");
  EXPECT_EQ(s.attr(55, 14), dfg);
  const char* labels[] = {"PTT:        ", "Ham/Gen:    ", "Transmit:   ", "Split:      ",
                          "VFO:        ", "Mem Recall: ", "Clarifier:  ", "Cat System: "};
  // These follow from status 29h. The trailing blanks count: they show that the value's field is
  // painted over the dots, and each comparison is as wide as its own string.
  const char* values[] = {"Transmit",  "Ham Bands", "Enabled  ", "Active   ",
                          " < A >   ", "Active   ", "Inactive ", "Inactive "};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(s.text(16 + i, 54, 12), labels[i]);
    EXPECT_EQ(s.text(16 + i, 66, static_cast<int>(std::string(values[i]).size())), values[i]);
    EXPECT_EQ(s.attr(54, 16 + i), pfg);
    EXPECT_EQ(s.attr(66, 16 + i), sfg);
  }

  // Lines and tees.
  for (int col = 3; col <= 50; ++col)
    for (int row : {7, 9, 11}) EXPECT_EQ(s.screen.at(col, row), (Cell{196, SBA}));
  EXPECT_EQ(s.screen.at(52, 5), (Cell{209, SBA}));
  // The vertical rule is a single line (179) except at row 13, where the horizontal rule crosses
  // it (197).
  for (int row = 6; row <= 23; ++row)
    EXPECT_EQ(s.screen.at(52, row), (Cell{static_cast<std::uint8_t>(row == 13 ? 197 : 179), SBA}))
        << row;
  EXPECT_EQ(s.screen.at(52, 24), (Cell{207, SBA}));
  // Codes 199 and 182 join the single rule of row 13 to the double frame at its left and right
  // edges.
  EXPECT_EQ(s.screen.at(1, 13), (Cell{199, SBA}));
  EXPECT_EQ(s.screen.at(80, 13), (Cell{182, SBA}));
  EXPECT_EQ(s.screen.at(30, 13), (Cell{196, SBA}));
  for (int col = 54; col <= 78; ++col) EXPECT_EQ(s.screen.at(col, 15), (Cell{196, SBA}));
  EXPECT_EQ(s.screen.at(18, 1), (Cell{209, SBA}));
  EXPECT_EQ(s.screen.at(63, 5), (Cell{207, SBA}));
  EXPECT_EQ(s.screen.at(1, 5), (Cell{204, SBA}));
  EXPECT_EQ(s.screen.at(1, 24), (Cell{200, SBA}));
}

// 26 bytes end with the VFO B block, so everything above the memory rows is still filled in.
TEST(StatusScreen, RecordOf26BytesLeavesTheMemoryRowsEmpty) {
  Station s;
  draw(s, 26);
  EXPECT_EQ(s.text(8, 14, 9), "  7.05000");
  EXPECT_EQ(s.text(12, 56, 3), " FM");
  EXPECT_EQ(s.text(12, 74, 2), "07");
  for (int n = 0; n < 10; ++n) {
    EXPECT_EQ(s.text(14 + n, 3, 9), "Memory 0" + std::to_string(n));
    // Columns 12 to 51 run from the end of the label to just before the vertical rule at 52.
    EXPECT_EQ(s.text(14 + n, 12, 40), std::string(40, ' ')) << n;
  }
  EXPECT_EQ(s.text(14, 55, 23), "Status Byte Information");
  // The heading sets no colour of its own: with no memory values printed it comes out in PFG, not
  // the DFG of the full record.
  EXPECT_EQ(s.attr(55, 14), attr_of(render::PFG, render::DBG));
}

// Five bytes hold the status and the four operating frequency bytes; tone, mode and channel come
// later, so the row under "Selected" must be blank.
TEST(StatusScreen, RecordOf5BytesShowsOperatingFrequencyAndFlagsOnly) {
  Station s;
  draw(s, 5);
  EXPECT_EQ(s.text(8, 60, 14), "145.03075 MHz.");
  EXPECT_EQ(s.text(8, 3, 48), "  VFO A" + std::string(41, ' '));
  EXPECT_EQ(s.text(10, 3, 48), "  VFO B" + std::string(41, ' '));
  EXPECT_EQ(s.text(12, 3, 48), "Clarifier" + std::string(39, ' '));
  EXPECT_EQ(s.text(12, 54, 25), std::string(25, ' '));
  EXPECT_EQ(s.text(16, 66, 8), "Transmit");
  EXPECT_EQ(s.text(19, 66, 9), "Active   ");
}

TEST(StatusScreen, BeforeAnyRecordOrFromAShortOneNothingIsMadeUp) {
  // No record yet (the radio never answered), then the status byte alone.
  for (const std::size_t length : {std::size_t{0}, std::size_t{3}}) {
    SCOPED_TRACE(length);
    Station s;
    draw(s, length);
    EXPECT_EQ(s.text(8, 57, 19), "\xBA" + std::string(17, ' ') + "\xBA");  // the box, empty
    for (int i = 0; i < 8; ++i) {
      const std::string value = s.text(16 + i, 66, 12);
      // Both directions are checked: without a record each flag value is blank, and with three
      // bytes each has text, because the status byte is there. The frequency then has only two of
      // its four bytes, so the box stays empty.
      EXPECT_EQ(value == std::string(12, ' '), length == 0) << value;
    }
    EXPECT_EQ(s.text(16, 54, 12), "PTT:        ");  // the labels stand alone
  }
}

TEST(StatusScreen, CheckStatusFetchesFullRecordShowsItAndLeavesTheKeyQueued) {
  Station s;
  // The key is due at 5000 ms and gives PAUSE something to end its wait on.
  s.type_at(platform::ms(5000), "+");
  CHECKSTATUS(s.desk, CHECK);
  // Stops the test on a mismatch, so that index 0 below is known to exist.
  ASSERT_EQ(s.commands(), std::vector<std::string>{"00 00 00 00 01"});
  EXPECT_EQ(s.exchanges()[0].asked, 86);
  EXPECT_EQ(s.g.UPDATE.length(), 86u);
  EXPECT_EQ(s.text(3, 3, 15), "00 00 00 00 01 ");
  EXPECT_EQ(s.text(4, 3, 15), "00 00 00 00 01 ");
  // This frequency comes from the simulated radio's own state, not from full_record, which shows
  // 145.03075 here.
  EXPECT_EQ(s.text(8, 60, 9), " 14.25000");
  // PAUSE took the key's wait, not the key; the legend is back.
  ASSERT_EQ(s.keys.size(), 1u);
  EXPECT_EQ(s.text(25, 1, 8), "1 DF\x1AMem");
  // Checked first because back() on an empty list is undefined.
  ASSERT_FALSE(s.speaker.tones().empty());
  EXPECT_EQ(s.speaker.tones().back().hz, 2000);
}

}  // namespace
}  // namespace rig::screens
