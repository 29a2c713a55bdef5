// The quick status for VFO A, VFO B and memory, with the split and clarifier
// marks at their columns and the modes that show nothing.
#include "screens/quick_status.h"

#include <gtest/gtest.h>

#include "link/status_record.h"
#include "render/colours.h"
#include "screens/main_frame.h"
#include "station.h"

namespace rig::screens {
namespace {

using platform::Cell;
using testing::attr_of;
using testing::Station;

constexpr std::uint8_t kSplit = 0x08, kVfoB = 0x10, kMem = 0x20, kClar = 0x40;

// A full record: operating frequency 145.03075 MHz; VFO A mode USB (01),
// VFO B mode CW (02), channel 3's mode FM (04) and the current channel 3.
STRING86 record(std::uint8_t status, std::uint8_t vfo_a_mode = 0x01, std::uint8_t vfo_b_mode = 0x02,
                std::uint8_t mem3_mode = 0x04) {
  STRING86 r;
  for (int i = 0; i < 86; ++i) r.push_back(0);
  r.set_byte(1, status);
  r.set_byte(2, 0x14);
  r.set_byte(3, 0x50);
  r.set_byte(4, 0x30);
  r.set_byte(5, 0x75);
  r.set_byte(8, 3);
  r.set_byte(20, vfo_a_mode);
  r.set_byte(26, vfo_b_mode);
  r.set_byte(link::record::mem_block(3) + 5, mem3_mode);
  return r;
}

STRING86 with(STRING86 r, std::initializer_list<std::pair<int, std::uint8_t>> bytes) {
  for (const auto& [pos, value] : bytes) r.set_byte(static_cast<std::size_t>(pos), value);
  return r;
}

TEST(QuickStatus, ShowsWhatIsActiveWithItsModeAndMarks) {
  const std::uint8_t blink_white_on_blue = attr_of(render::SFG + 16, 1);
  struct Case {
    const char* name;
    STRING86 rec;
    const char* row3;  // columns 3-18, the divider at 18
    const char* row4;  // columns 3-17
    int split_col;     // 0: no split mark
  } cases[] = {
      {"VFO A", record(0), "Active: VFO A  \xB3", "Mode:     USB  ", 0},
      {"VFO B", record(kVfoB), "Active: VFO B  \xB3", "Mode:      CW  ", 0},
      {"memory", record(kMem), "Active: MEMORY \xB3", "Mode:      FM  ", 0},
      {"VFO A split", record(kSplit), "Active: VFO A \x12\xB3", "Mode:     USB  ", 17},
      {"VFO B split clar", record(kSplit | kVfoB | kClar), "Active: VFO B \x12\xB3",
       "Mode:      CW \x1D", 17},
      {"memory split", record(kSplit | kMem), "Active: MEMORY \x12", "Mode:      FM  ", 18},
      {"memory clar", record(kMem | kClar), "Active: MEMORY \xB3", "Mode:      FM \x1D", 0},
      {"mode code 6", record(0, 0x06), "Active: VFO A  \xB3", "Mode:            ", 0},
      {"mode code 7", record(kVfoB, 0x01, 0x0F), "Active: VFO B  \xB3", "Mode:            ", 0},
      // A channel number past 9 names no block: the operating mode byte, not
      // a mode read from past the record's end.
      {"memory, channel number 12", with(record(kMem), {{8, 12}, {7, 0x05}}), "Active: MEMORY \xB3",
       "Mode:     FSK  ", 0},
  };
  for (const Case& c : cases) {
    Station s;
    s.screen.clear(Cell{' ', 0x11});
    s.g.UPDATE = c.rec;
    QUICKSTAT(s.ui, s.g);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(s.text(2, 3, 15), "Freq:145.03075 ");
    EXPECT_EQ(s.text(3, 3, 16), c.row3);
    EXPECT_EQ(s.text(4, 3, 15), std::string(c.row4).substr(0, 15));
    EXPECT_EQ(s.attr(3, 2), attr_of(render::PFG, 1));
    EXPECT_EQ(s.attr(8, 2), attr_of(render::SFG, 1));
    EXPECT_EQ(s.attr(11, 3), attr_of(render::SFG, 1));
    if (c.split_col) {
      EXPECT_EQ(s.attr(c.split_col, 3), blink_white_on_blue);
    }
    EXPECT_EQ(s.attr(17, 4), blink_white_on_blue);
    // Nothing of the quick status goes past column 17, but the split mark
    // after "MEMORY " at 18, which is the divider's place otherwise.
    if (c.split_col != 18) {
      EXPECT_EQ(s.screen.at(18, 3), (Cell{179, render::SBA}));
    }
    EXPECT_EQ(s.screen.at(18, 2), (Cell{' ', 0x11}));
    EXPECT_EQ(s.con.current_window(), (render::Window{1, 1, 20, 5}));
    EXPECT_EQ(s.con.attr(), attr_of(render::DFG, render::DBG));
  }
}

TEST(QuickStatus, SplitMarkOnTheDividerGoesWhenSplitDoes) {
  Station s;
  MAINFRAME(s.ui);
  const Cell divider{179, render::SBA};
  struct Step {
    std::uint8_t status;
    std::uint8_t at18;  // character at column 18 of row 3
  } steps[] = {
      // The mark after "MEMORY " stands on the divider; split off brings the
      // divider back, so does VFO A without split, and VFO A with split
      // (its mark at 17).
      {kSplit | kMem, 18}, {kMem, 179},   {kSplit | kMem, 18}, {0, 179},
      {kSplit | kMem, 18}, {kSplit, 179},
  };
  for (const Step& st : steps) {
    s.g.UPDATE = record(st.status);
    QUICKSTAT(s.ui, s.g);
    SCOPED_TRACE(int(st.status));
    if (st.at18 == 179) {
      EXPECT_EQ(s.screen.at(18, 3), divider);
    } else {
      EXPECT_EQ(s.screen.at(18, 3), (Cell{18, attr_of(render::SFG + 16, 1)}));
    }
  }
}

}  // namespace
}  // namespace rig::screens
