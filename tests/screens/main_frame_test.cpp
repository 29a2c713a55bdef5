// The fixed screen and the main menu, read back cell by cell.
#include "screens/main_frame.h"

#include <gtest/gtest.h>

#include "common/messages.h"
#include "render/colours.h"
#include "screens/main_menu.h"
#include "station.h"

namespace rig::screens {
namespace {

using platform::Cell;
using render::SBA;
using testing::attr_of;
using testing::Station;

TEST(MainFrame, DrawsFrameRuleDividersTitleBandAndLegend) {
  Station s;
  s.screen.clear(Cell{'~', 0x11});
  MAINFRAME(s.ui);

  // Frame corners and the rule's tees; dividers replace the rule's cells.
  EXPECT_EQ(s.screen.at(1, 1), (Cell{201, SBA}));
  EXPECT_EQ(s.screen.at(80, 1), (Cell{187, SBA}));
  EXPECT_EQ(s.screen.at(1, 24), (Cell{200, SBA}));
  EXPECT_EQ(s.screen.at(80, 24), (Cell{188, SBA}));
  EXPECT_EQ(s.screen.at(1, 5), (Cell{204, SBA}));
  EXPECT_EQ(s.screen.at(80, 5), (Cell{185, SBA}));
  for (int col = 2; col <= 79; ++col) {
    const bool divider = col == 18 || col == 63;
    EXPECT_EQ(s.screen.at(col, 1), (Cell{static_cast<std::uint8_t>(divider ? 209 : 205), SBA}));
    EXPECT_EQ(s.screen.at(col, 5), (Cell{static_cast<std::uint8_t>(divider ? 207 : 205), SBA}));
    EXPECT_EQ(s.screen.at(col, 24), (Cell{205, SBA}));
  }
  for (int row = 2; row <= 23; ++row) {
    if (row == 5) continue;
    EXPECT_EQ(s.screen.at(1, row), (Cell{186, SBA})) << row;
    EXPECT_EQ(s.screen.at(80, row), (Cell{186, SBA})) << row;
  }
  for (int row = 2; row <= 4; ++row) {
    EXPECT_EQ(s.screen.at(18, row), (Cell{179, SBA}));
    EXPECT_EQ(s.screen.at(63, row), (Cell{179, SBA}));
  }

  // The title band, centred in DFG on DBG.
  const std::uint8_t dfg = attr_of(render::DFG, render::DBG);
  EXPECT_EQ(s.text(2, 25, 32), msg::TITLE);
  EXPECT_EQ(s.attr(25, 2), dfg);
  EXPECT_EQ(s.text(3, 32, 19), msg::CREDIT);
  EXPECT_EQ(s.text(4, 37, 9), "Main Menu");
  EXPECT_EQ(s.attr(45, 4), dfg);

  // The rest was cleared by the console: nothing of the fill is left but in
  // the legend row's gaps.
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(s.text(row).find('~'), std::string::npos) << row;
  EXPECT_EQ(s.text(25, 1, 8), "1 DF\x1AMem");
  EXPECT_EQ(s.text(25, 75, 6), "0 Exit");
  EXPECT_EQ(s.attr(75, 25), render::FKA);
}

TEST(MainMenu, ShowsTitleQuickStatusMenuAndChoicePromptWhileWaiting) {
  Station s;
  MAINFRAME(s.ui);
  std::string during_wait_cat;
  std::uint8_t during_wait_attr = 0;
  int cursor_col = 0, cursor_row = 0;
  s.sched.call_after(platform::ms(2000), [&] {
    during_wait_cat = s.text(4, 65, 14);
    during_wait_attr = s.attr(65, 4);
    cursor_col = s.screen.cursor_col();
    cursor_row = s.screen.cursor_row();
    s.type(",");  // ends the cycle without a command
  });
  MAINMENU(s.desk, ScreenSet::standard());

  EXPECT_EQ(during_wait_cat, msg::CAT_OFF);
  EXPECT_EQ(during_wait_attr, render::COA);
  EXPECT_EQ(cursor_col, 22);  // the blank between the two triangles
  EXPECT_EQ(cursor_row, 21);
  EXPECT_EQ(s.text(4, 65, 14), msg::CAT_ON);
  EXPECT_EQ(s.attr(65, 4), render::CLA);

  // Row 4 of the title band blanked from 20 to 62, "Main Menu" in its middle.
  EXPECT_EQ(s.text(4, 20, 43), std::string(17, ' ') + "Main Menu" + std::string(17, ' '));
  EXPECT_EQ(s.ch(19, 4), ' ');

  const std::uint8_t rfg = attr_of(render::RFG, render::DBG);
  for (std::size_t i = 0; i < kMenuLines.size(); ++i) {
    const int row = 7 + static_cast<int>(i);
    EXPECT_EQ(s.text(row, 22, static_cast<int>(kMenuLines[i].size())), kMenuLines[i]);
    EXPECT_EQ(s.attr(22, row), rfg);
    EXPECT_EQ(s.text(row, 2, 20), std::string(20, ' '));
  }
  EXPECT_EQ(s.text(7, 22, 32), "1    Display radio status screen");
  EXPECT_EQ(s.text(18, 22, 34), "-    Step DN 10 Hertz in frequency");
  EXPECT_EQ(s.text(21, 14, 10), "Choice \x10 \x11");
  EXPECT_EQ(s.attr(14, 21), rfg);
  // The blank work-window cells carry the colours of the clear: DFG on DBG.
  EXPECT_EQ(s.screen.at(2, 6), (Cell{' ', attr_of(render::DFG, render::DBG)}));

  // The quick status of the default radio: VFO A on 14.25 MHz USB.
  EXPECT_EQ(s.text(2, 3, 15), "Freq: 14.25000 ");
  EXPECT_EQ(s.text(3, 3, 15), "Active: VFO A  ");
  EXPECT_EQ(s.text(4, 3, 15), "Mode:     USB  ");
}

}  // namespace
}  // namespace rig::screens
