/*
 * Checks where the program's 25 rows, counted from 1, land on a terminal whose rows count from 0,
 * with -1 for a row that isn't shown, and how two screens are reduced to the runs of cells that
 * differ.
 */
#include <gtest/gtest.h>

#include "platform/screen_diff.h"
#include "platform/terminal_layout.h"

using rig::platform::Cell;
using rig::platform::CellRun;
using rig::platform::Screen;
using rig::platform::TerminalLayout;

// Row 24 gives up its line, so row 25 moves up to terminal row 23, the last of 24.
TEST(TerminalLayout, TwentyFourRowsShowTheLegendInPlaceOfTheFramesBottomEdge) {
  TerminalLayout l{80, 24};
  EXPECT_FALSE(l.too_small());
  EXPECT_EQ(l.term_row(1), 0);
  EXPECT_EQ(l.term_row(23), 22);
  EXPECT_EQ(l.term_row(24), -1);
  EXPECT_EQ(l.term_row(25), 23);
}

TEST(TerminalLayout, TwentyFiveRowsOrMoreShowEveryRowFromTheTop) {
  for (TerminalLayout l : {TerminalLayout{80, 25}, TerminalLayout{132, 50}}) {
    EXPECT_FALSE(l.too_small());
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(l.term_row(r), r - 1);
    EXPECT_EQ(l.term_row(26), -1);
    EXPECT_EQ(l.term_row(0), -1);
  }
  EXPECT_EQ(TerminalLayout::term_col(1), 0);
  EXPECT_EQ(TerminalLayout::term_col(80), 79);
}

TEST(TerminalLayout, SmallerThan80x24ShowsNothingButTheMessage) {
  // Each layout fails in one dimension only, so both limits are tested.
  for (TerminalLayout l : {TerminalLayout{79, 30}, TerminalLayout{100, 23}}) {
    EXPECT_TRUE(l.too_small());
    EXPECT_EQ(l.term_row(1), -1);
  }
  EXPECT_EQ(rig::platform::too_small_message(79, 23),
            "Terminal too small: 80x24 needed, have 79x23");
}

TEST(ScreenDiff, ChangedCellsComeOutAsRunsPerRow) {
  Screen a, b;
  EXPECT_TRUE(rig::platform::changed_runs(a, b).empty());
  b.put(1, 1, Cell{'X', 7});
  b.put(2, 1, Cell{'Y', 7});
  b.put(4, 1, Cell{' ', 0x1F});  // same character, new attribute
  b.put(79, 25, Cell{'Z', 7});
  b.put(80, 25, Cell{'Z', 7});
  b.put(1, 2, Cell{' ', 7});  // written but unchanged
  // A run is row, first column, length, while put() takes the column first. Column 3 is unchanged,
  // so row 1 gives two runs.
  EXPECT_EQ(rig::platform::changed_runs(a, b),
            (std::vector<CellRun>{{1, 1, 2}, {1, 4, 1}, {25, 79, 2}}));
  auto all = rig::platform::all_runs();
  ASSERT_EQ(all.size(), 25u);
  EXPECT_EQ(all[24], (CellRun{25, 1, 80}));
}
