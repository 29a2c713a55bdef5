// The pieces the operator screens share: opening a screen, the selection
// box's title, pointer, answer and alarm, the entry field, and whole-key
// reads.
#include <gtest/gtest.h>

#include "common/messages.h"
#include "desk.h"
#include "render/colours.h"
#include "render/entry_field.h"
#include "render/keys.h"
#include "render/primitives.h"
#include "render/selection_box.h"
#include "render/work_window.h"

namespace rig::render {
namespace {

using testing::attr_of;
using testing::Desk;

TEST(OpenScreen, NamesTheScreenInTheTitleBandAndClearsOnlyTheWorkWindow) {
  Desk d;
  d.fill();
  d.con.text_color(PFG);
  open_screen(d.con, "Select Mode Screen");
  // Centred: from column 41 - 18 / 2 = 32 of the top window.
  EXPECT_EQ(d.screen.text(4, 31, 20), ".Select Mode Screen.");
  EXPECT_EQ(d.attr(32, 4), attr_of(DFG, DBG));
  for (int row = 6; row <= 23; ++row) {
    EXPECT_EQ(d.screen.text(row, 1, 80), "." + std::string(78, ' ') + ".") << row;
  }
  EXPECT_EQ(d.attr(2, 6), attr_of(DFG, DBG));
  EXPECT_EQ(d.screen.text(5), std::string(80, '.'));
  EXPECT_EQ(d.screen.text(24), std::string(80, '.'));
  EXPECT_EQ(d.con.current_window(), (Window{2, 6, 79, 23}));
  EXPECT_EQ(d.con.attr(), attr_of(DFG, DBG));
}

TEST(SelectionBox, TitlePointerAndAnswerStandWhereTheScreensExpect) {
  Desk d;
  work_window(d.con);
  d.con.clear();
  colours(d.con, RFG);
  box_title(d.ui, "       Mode        ", 56);
  box_pointer(d.con, 38, 16);
  box_answer(d.con, "    FM    ", 60, 10);
  // Work-window (c, r) is screen (c + 1, r + 5).
  EXPECT_EQ(d.screen.text(6, 57, 19), "       Mode        ");
  EXPECT_EQ(d.screen.text(7, 57, 19), "\xC9" + std::string(17, '\xCD') + "\xBB");
  EXPECT_EQ(d.ch(39, 8), 198);
  EXPECT_EQ(d.screen.text(8, 40, 16), std::string(16, '\xCD'));
  EXPECT_EQ(d.ch(56, 8), 16);  // the arrow beside the box's left side
  EXPECT_EQ(d.ch(57, 8), 186);
  EXPECT_EQ(d.screen.text(8, 61, 10), "    FM    ");
  EXPECT_EQ(d.attr(39, 8), 0x02);  // green on black, as the prompt
  EXPECT_EQ(d.attr(57, 8), 0x04);  // red on black: the box
  EXPECT_EQ(d.attr(64, 8), 0x02);
}

TEST(SelectionBox, AnswerBlanksTheCellsOfALongerEntryFirst) {
  Desk d;
  work_window(d.con);
  d.con.go_to(57, 3);
  d.con.write("abcdefghijkl");
  box_answer(d.con, "12.34", 57, 10);
  EXPECT_EQ(d.screen.text(8, 58, 12), "12.34     kl");
}

TEST(SelectionBox, FrequencyAlarmFillsTheInteriorThenBlanksIt) {
  Desk d;
  work_window(d.con);
  d.con.go_to(57, 3);
  d.con.write(" 145.03075");
  std::string during;
  d.sched.call_after(platform::ms(1000), [&] { during = d.screen.text(8, 58, 17); });
  BoxFrequencyAlarm alarm(d.ui);
  alarm.frequency_error();
  EXPECT_EQ(during, std::string(msg::FREQERR));
  EXPECT_EQ(d.screen.text(8, 58, 17), std::string(17, ' '));
  EXPECT_EQ(d.screen.attrs(8, 58, 17), std::string(17, '\0'));
  EXPECT_EQ(d.sched.now(), platform::ms(2000));
  ASSERT_EQ(d.speaker.tones().size(), 10u);
  EXPECT_EQ(d.speaker.tones()[0].hz, 1000);
  EXPECT_EQ(d.con.attr(), attr_of(DFG, DBG));
}

TEST(EntryField, BlanksTheFieldEchoesAtItAndStopsAtTheMaximum) {
  Desk d;
  work_window(d.con);
  d.con.go_to(59, 3);
  d.con.write("xxxxxxxxxxxxxx");
  colours(d.con, RFG);
  // An arrow key and a function key are read whole and ignored; Backspace
  // takes back one character; typing stops at ten.
  for (std::uint8_t k : {'1', '4', '5', '.', '0', '7'}) d.keys.push(k);
  d.keys.push_extended(75);
  d.keys.push(8);
  d.keys.push_extended(59);
  for (char c : std::string("3075999999")) d.keys.push(static_cast<std::uint8_t>(c));
  d.keys.push(13);
  EXPECT_EQ(ENTRYFIELD(d.ui, 59, 3, 9, 10), "145.030759");
  EXPECT_EQ(d.screen.text(8, 60, 14), "145.030759xxxx");
  EXPECT_EQ(d.attr(60, 8), attr_of(RFG, DBG));
  EXPECT_EQ(d.keys.size(), 0u);
}

TEST(EntryField, ANineBlankFieldShowsOverWhatWasThere) {
  Desk d;
  work_window(d.con);
  d.con.go_to(59, 3);
  d.con.write("xxxxxxxxxxxx");
  d.keys.push(13);
  EXPECT_EQ(ENTRYFIELD(d.ui, 59, 3, 9, 10), "");
  EXPECT_EQ(d.screen.text(8, 60, 12), "         xxx");
}

TEST(ReadKey, AnExtendedKeyIsOneKeyAndLettersUpperCase) {
  Desk d;
  d.keys.push('b');
  d.keys.push_extended(75);  // Left arrow, scan code "K"
  d.keys.push('7');
  d.keys.push('K');
  Key k = READKEY(d.ui);
  EXPECT_EQ(k.upper(), 'B');
  k = READKEY(d.ui);
  EXPECT_TRUE(k.extended);
  EXPECT_EQ(k.code, 75);
  EXPECT_EQ(k.upper(), 0);
  EXPECT_EQ(READKEY(d.ui).upper(), '7');
  EXPECT_EQ(READKEY(d.ui).upper(), 'K');
  EXPECT_EQ(d.keys.size(), 0u);
  EXPECT_THROW(READKEY(d.ui), KeyWaitAbandoned);
}

TEST(ReadKey, EscWithAKeyWaitingIsOneKeyLikeAnAltKey) {
  // The terminal sends Alt+3 as ESC and "3" at once; a lone ESC comes by
  // itself, after the key decoder's pause.
  Desk d;
  d.keys.push(27);
  d.keys.push('3');
  d.keys.push(27);
  d.keys.push('P');  // not Down (scan code 80): Alt+P
  d.keys.push(27);
  d.keys.push_extended(65);  // ESC, then F7 typed ahead
  Key k = READKEY(d.ui);
  EXPECT_TRUE(k.extended);
  EXPECT_EQ(k.code, 122);  // Alt+3 on the PC
  EXPECT_EQ(k.upper(), 0);
  k = READKEY(d.ui);
  EXPECT_TRUE(k.extended);
  EXPECT_EQ(k.code, 25);
  k = READKEY(d.ui);
  EXPECT_TRUE(k.extended);
  EXPECT_EQ(k.code, 65);
  EXPECT_EQ(d.keys.size(), 0u);

  d.sched.call_after(platform::ms(200), [&] { d.keys.push(27); });
  d.sched.call_after(platform::ms(300), [&] { d.keys.push('3'); });
  k = READKEY(d.ui);
  EXPECT_FALSE(k.extended);
  EXPECT_EQ(k.code, 27);
  EXPECT_EQ(READKEY(d.ui).upper(), '3');
}

}  // namespace
}  // namespace rig::render
