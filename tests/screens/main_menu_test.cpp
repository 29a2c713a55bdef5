// The main menu against the simulator: every one-key command's exchanges
// inside the CAT off/on bracket of its cycle, the screens it opens, and the
// keyboard rules.
#include "screens/main_menu.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "render/colours.h"
#include "screens/main_frame.h"
#include "station.h"

namespace rig::screens {
namespace {

using testing::Station;
using testing::WireExchange;

const std::string kCatOff = "00 00 00 01 00";
const std::string kCatOn = "00 00 00 00 00";

struct Step {
  std::string frame;
  int asked;
  bool short_reply = false;  // the radio answered fewer bytes than asked
  friend bool operator==(const Step&, const Step&) = default;
};
std::ostream& operator<<(std::ostream& os, const Step& s) {
  return os << s.frame << " (" << s.asked << (s.short_reply ? ", answered short" : "") << ")";
}

std::vector<Step> steps(const Station& s) {
  std::vector<Step> out;
  for (const WireExchange& x : s.exchanges())
    out.push_back({testing::hex(x.frame), x.asked, x.short_reply});
  return out;
}

// One cycle with `keys` queued, then a second cycle ended by ",": the first
// cycle's commands between two CAT brackets.
std::vector<Step> cycle(Station& s, const std::vector<std::uint8_t>& keys,
                        const ScreenSet& screens = ScreenSet::standard()) {
  for (auto k : keys) s.keys.push(k);
  MAINMENU(s.desk, screens);
  s.keys.push(',');
  MAINMENU(s.desk, screens);
  return steps(s);
}

std::vector<std::uint8_t> fkey(int n) {
  return {0, static_cast<std::uint8_t>(58 + n)};
}
std::vector<std::uint8_t> key(char c) {
  return {static_cast<std::uint8_t>(c)};
}

TEST(MainMenu, EachOneKeyCommandSendsItsFramesInsideTheCatBracket) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> keys;
    std::vector<Step> command;  // between CAT on and the next cycle's CAT off
  } cases[] = {
      {"+", key('+'), {{"00 00 00 00 02", 5}}},
      {"-", key('-'), {{"00 00 00 00 03", 5}}},
      {"Alt+X acts as -", {0, 45}, {{"00 00 00 00 03", 5}}},
      {"0", key('0'), {{"00 00 00 80 0A", 26}}},
      {"F3", fkey(3), {{"00 00 00 00 07", 5}}},
      {"=", key('='), {{"00 00 00 00 07", 5}}},
      {"F4", fkey(4), {{"00 00 00 00 06", 5}}},
      {"F5", fkey(5), {{"00 00 00 30 0A", 26}}},
      {"?", key('?'), {{"00 00 00 30 0A", 26}}},
      {"F6", fkey(6), {{"00 00 00 40 0A", 26}}},
      {"@", key('@'), {{"00 00 00 40 0A", 26}}},
      {"F7", fkey(7), {{"00 00 00 50 0A", 26}, {"00 00 00 00 09", 5}}},
      {"A", key('A'), {{"00 00 00 50 0A", 26}, {"00 00 00 00 09", 5}}},
      {"F8", fkey(8), {{"00 00 00 60 0A", 86}, {"00 00 00 02 09", 5}}},
      {"B", key('B'), {{"00 00 00 60 0A", 86}, {"00 00 00 02 09", 5}}},
      {"F9", fkey(9), {{"00 00 00 70 0A", 5}}},
      {"C", key('C'), {{"00 00 00 70 0A", 5}}},
      {",", key(','), {}},
      {".", key('.'), {}},
      {"/", key('/'), {}},
      {":", key(':'), {}},
      {"; (a screen the set does not hold)", key(';'), {}},
  };
  // Against a radio that answers as asked, and one that answers ACLR with 5
  // bytes and VFO to memory with 68, as its documentation says.
  for (const auto lengths : {sim::ReplyLengths::AsAsked, sim::ReplyLengths::Manual}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) +
                   (lengths == sim::ReplyLengths::Manual ? ", manual lengths" : ""));
      Station s;
      s.radio.set_reply_lengths(lengths);
      std::vector<Step> want{{kCatOff, 86}, {kCatOn, 86}};
      for (Step step : c.command) {
        step.short_reply = lengths == sim::ReplyLengths::Manual &&
                           (step.frame == "00 00 00 80 0A" || step.frame == "00 00 00 60 0A");
        want.push_back(step);
      }
      want.push_back({kCatOff, 86});
      want.push_back({kCatOn, 86});
      EXPECT_EQ(cycle(s, c.keys), want);
      // The radio took every command; no exchange went wrong.
      EXPECT_EQ(s.errors.shown(), 0);
      EXPECT_EQ(s.radio.counters().applied, static_cast<long>(want.size()));
      EXPECT_EQ(s.g.UNREAD, 0);
      EXPECT_FALSE(s.g.QUITFLAG);
    }
  }
}

TEST(MainMenu, CommandsChangeTheRadioAndTheQuickStatusShowsIt) {
  Station s;
  cycle(s, key('+'));
  EXPECT_EQ(s.text(2, 3, 15), "Freq: 14.25001 ");
  Station t;
  cycle(t, fkey(5));
  EXPECT_EQ(t.text(3, 3, 15), "Active: VFO A \x12");
  Station m;
  cycle(m, fkey(8));  // VFO to memory, then memory mode
  EXPECT_EQ(m.text(3, 3, 15), "Active: MEMORY ");
}

TEST(MainMenu, ExitKeysSetQuitFlagAfterCatOn) {
  for (const auto& keys : {key('D'), fkey(10)}) {
    Station s;
    for (auto k : keys) s.keys.push(k);
    MAINMENU(s.desk, ScreenSet::standard());
    EXPECT_TRUE(s.g.QUITFLAG);
    EXPECT_EQ(s.commands(), (std::vector<std::string>{kCatOff, kCatOn}));
  }
}

TEST(MainMenu, UnacceptedKeysAreReadAndIgnoredSilently) {
  Station s;
  // "d", "a", "*" (42) and "E" (69) lie outside the accepted codes; ESC
  // alone is ignored too.
  s.type("da*E\x1B");
  s.type_at(platform::ms(3000), "D");
  s.speaker.clear();
  MAINMENU(s.desk, ScreenSet::standard());
  EXPECT_TRUE(s.g.QUITFLAG);
  EXPECT_EQ(s.commands(), (std::vector<std::string>{kCatOff, kCatOn}));
  EXPECT_TRUE(s.speaker.tones().empty());
  EXPECT_EQ(s.keys.size(), 0u);
}

TEST(MainMenu, EscapeWithAQueuedKeyGivesThatKey) {
  Station s;
  s.type("\x1B+");
  MAINMENU(s.desk, ScreenSet::standard());
  EXPECT_EQ(s.commands(), (std::vector<std::string>{kCatOff, kCatOn, "00 00 00 00 02"}));
}

TEST(MainMenu, ScreenKeysOpenTheirScreensWithTheStepDirection) {
  struct Case {
    std::vector<std::uint8_t> keys;
    ScreenId id;
  } cases[] = {
      {key('2'), ScreenId::SetFreq},   {key('3'), ScreenId::ProgStep},
      {key('4'), ScreenId::ProgStep},  {key('5'), ScreenId::VfoMr},
      {key('6'), ScreenId::MemSelect}, {key('7'), ScreenId::ModeSelect},
      {key('8'), ScreenId::HamGen},    {key('9'), ScreenId::Ctcss},
      {fkey(1), ScreenId::MemFile},    {key(';'), ScreenId::MemFile},
      {fkey(2), ScreenId::VfoFile},    {key('<'), ScreenId::VfoFile},
  };
  for (const Case& c : cases) {
    Station s;
    std::vector<ScreenId> opened;
    bool downflag_seen = false;
    ScreenSet screens = ScreenSet::standard();
    for (ScreenId id : {ScreenId::SetFreq, ScreenId::ProgStep, ScreenId::VfoMr, ScreenId::MemSelect,
                        ScreenId::ModeSelect, ScreenId::HamGen, ScreenId::Ctcss, ScreenId::MemFile,
                        ScreenId::VfoFile})
      screens.set(id, [&, id](Desk& d) {
        opened.push_back(id);
        downflag_seen = d.g.DOWNFLAG;
        // A screen finds CAT on and the full record from it.
        EXPECT_EQ(d.g.UPDATE.length(), 86u);
        EXPECT_EQ(s.text(4, 65, 14), "  CAT is  ON  ");
      });
    s.g.DOWNFLAG = c.keys == key('4');  // the opposite of what "3" and "4" set
    for (auto k : c.keys) s.keys.push(k);
    MAINMENU(s.desk, screens);
    EXPECT_EQ(opened, std::vector<ScreenId>{c.id});
    if (c.id == ScreenId::ProgStep) {
      EXPECT_EQ(downflag_seen, c.keys == key('3'));
    }
  }
}

// The status screen joins its lines into the frame; back in the menu the
// frame is the fixed screen's again, cell for cell.
TEST(MainMenu, AfterTheStatusScreenTheFrameHasItsPlainEdgesAgain) {
  Station s;
  MAINFRAME(s.ui);
  const platform::Screen fixed = s.screen;
  s.type("1");
  s.type_at(platform::ms(3000), ",");
  MAINMENU(s.desk, ScreenSet::standard());
  ASSERT_EQ(s.screen.at(52, 13).ch, 197);  // the status screen's cross, still there
  ASSERT_EQ(s.screen.at(1, 13).ch, 199);
  MAINMENU(s.desk, ScreenSet::standard());  // "," came from the pause: nothing to do
  for (int col = 1; col <= 80; ++col)
    for (int row : {1, 5, 24})
      EXPECT_EQ(s.screen.at(col, row), fixed.at(col, row)) << col << "," << row;
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(s.screen.at(1, row), fixed.at(1, row)) << row;
    EXPECT_EQ(s.screen.at(80, row), fixed.at(80, row)) << row;
  }
  EXPECT_EQ(s.screen.at(52, 5), (platform::Cell{205, render::SBA}));
  EXPECT_EQ(s.screen.at(52, 24), (platform::Cell{205, render::SBA}));
  EXPECT_EQ(s.screen.at(1, 13), (platform::Cell{186, render::SBA}));
  EXPECT_EQ(s.screen.at(80, 13), (platform::Cell{186, render::SBA}));
}

TEST(MainMenu, KeyThatEndsTheStatusPauseIsTheNextChoice) {
  Station s;
  s.type("1");
  s.type_at(platform::ms(3000), "+");
  MAINMENU(s.desk, ScreenSet::standard());
  EXPECT_EQ(s.keys.size(), 1u);
  MAINMENU(s.desk, ScreenSet::standard());
  EXPECT_EQ(s.commands(), (std::vector<std::string>{kCatOff, kCatOn, "00 00 00 00 01", kCatOff,
                                                    kCatOn, "00 00 00 00 02"}));
}

}  // namespace
}  // namespace rig::screens
