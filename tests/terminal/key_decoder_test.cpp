/*
 * Feeds terminal input bytes to a KeyDecoder and compares what lands in its KeyQueue with PC key
 * codes: one value for an ordinary key, 0 and then a second value for an extended one. The table
 * tests go through decode(), which gives the bytes one shared instant and then ticks a second
 * later. The timing tests call feed(), tick() and deadline() themselves. Time enters only as
 * Instant arguments, so nothing sleeps or reads a clock. The decoder writes to a queue it was
 * handed, so the queue is declared first and outlives it.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using rig::platform::Instant;
using rig::platform::KeyDecoder;
using rig::platform::KeyDecoderOptions;
using rig::platform::KeyQueue;
using rig::platform::ms;

namespace {

// Asks key_waiting() before each read, so an empty queue gives an empty vector. The queue is left
// empty, so a later call returns only newer keys.
std::vector<int> drain(KeyQueue& q) {
  std::vector<int> out;
  while (q.key_waiting()) out.push_back(q.read_key());
  return out;
}

// Feeds all bytes at one instant (as one read() delivers them), then lets
// every pending prefix time out.
std::vector<int> decode(const std::string& bytes, KeyDecoderOptions opts = {}) {
  KeyQueue q;
  KeyDecoder d(q, opts);
  // The unsigned loop variable keeps a byte such as 0xC3 at 195; as a signed char it would be -61.
  for (unsigned char b : bytes) d.feed(b, Instant{0});
  // This tick has to lie beyond the timeout in opts, or a pending ESC would be missing from the
  // result.
  d.tick(Instant{0} + ms(1000));
  return drain(q);
}

// bytes is a std::string so that it can hold a NUL. A literal would end at the NUL, which is why
// the Ctrl+@ case builds its string from a count and a character.
struct Case {
  const char* what;
  std::string bytes;
  std::vector<int> keys;
};

// decode() builds a new queue and decoder per case, so no case inherits a half-read sequence.
// EXPECT_EQ lets the rest of the table run after a failure, and the label tells which case it was.
void run_cases(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.what;
}

}  // namespace

TEST(KeyDecoder, OrdinaryKeysAreOneByteAndBackspaceEnterAreThePcCodes) {
  run_cases({
      {"letters and digits", "aZ9+", {'a', 'Z', '9', '+'}},
      {"DEL is Backspace", "\x7f", {8}},
      {"BS is Backspace", "\x08", {8}},
      {"CR is Enter", "\r", {13}},
      {"LF is Enter too", "\n", {13}},
      {"Tab", "\t", {9}},
      {"Ctrl+A", "\x01", {1}},
      {"Ctrl+@ is NUL 3", std::string(1, '\0'), {0, 3}},
  });
}

// F1 to F10 are 59 to 68, and the modified sets start at 84 for Shift, 94 for Ctrl and 104 for
// Alt: Alt+F10 is 104 + 9 = 113. The tilde numbers have a gap, F5 being 15 and F6 17, so they
// can't be turned into scan codes by one offset.
TEST(KeyDecoder, FunctionKeysOfEveryTerminalFamilyAreNulAndScanCode) {
  run_cases({
      {"xterm F1 (SS3)", "\x1bOP", {0, 59}},
      {"xterm F4 (SS3)", "\x1bOS", {0, 62}},
      {"VT220 F1", "\x1b[11~", {0, 59}},
      {"F5", "\x1b[15~", {0, 63}},
      {"F6", "\x1b[17~", {0, 64}},
      {"F10", "\x1b[21~", {0, 68}},
      {"Linux console F1", "\x1b[[A", {0, 59}},
      {"Linux console F5", "\x1b[[E", {0, 63}},
      {"xterm Shift+F1", "\x1b[1;2P", {0, 84}},
      {"xterm Ctrl+F5", "\x1b[15;5~", {0, 98}},
      {"xterm Alt+F10", "\x1b[21;3~", {0, 113}},
      {"old xterm Shift+F2 in SS3", "\x1bO2Q", {0, 85}},
      {"rxvt Shift+F6", "\x1b[17$", {0, 89}},
      {"rxvt Ctrl+F1", "\x1b[11^", {0, 94}},
      {"F11 is not a PC key", "\x1b[23~", {}},
  });
}

// Ctrl gives a cursor key another code (Left 75, Ctrl+Left 115), while Shift+Up keeps the plain
// 72.
TEST(KeyDecoder, CursorBlockKeysAreNulAndScanCode) {
  run_cases({
      {"Up (CSI)", "\x1b[A", {0, 72}},
      {"Down (SS3)", "\x1bOB", {0, 80}},
      {"Right", "\x1b[C", {0, 77}},
      {"Left", "\x1b[D", {0, 75}},
      {"Home xterm", "\x1b[H", {0, 71}},
      {"Home VT220/tmux", "\x1b[1~", {0, 71}},
      {"Home rxvt", "\x1b[7~", {0, 71}},
      {"End xterm SS3", "\x1bOF", {0, 79}},
      {"End VT220/tmux", "\x1b[4~", {0, 79}},
      {"End rxvt", "\x1b[8~", {0, 79}},
      {"Insert", "\x1b[2~", {0, 82}},
      {"Delete", "\x1b[3~", {0, 83}},
      {"Page Up", "\x1b[5~", {0, 73}},
      {"Page Down", "\x1b[6~", {0, 81}},
      {"Ctrl+Left", "\x1b[1;5D", {0, 115}},
      {"Ctrl+Page Up", "\x1b[5;5~", {0, 132}},
      {"Shift+Up is Up", "\x1b[1;2A", {0, 72}},
      {"rxvt Shift+Up is Up", "\x1b[a", {0, 72}},
      {"rxvt Ctrl+Right", "\x1bOc", {0, 116}},
      {"Shift+Tab", "\x1b[Z", {0, 15}},
      {"keypad Enter in application mode", "\x1bOM", {13}},
      {"keypad 7 in application mode", "\x1bOw", {'7'}},
  });
}

// ESC O is both the start of a sequence and Alt+O, so it is settled by what follows or by the
// timeout. ESC [ has no such second meaning and times out as two keys.
TEST(KeyDecoder, AltLettersAreNulAndTheirScanCodeWhileEscAndADigitStayTwoKeys) {
  // Some literals are split because a hex escape takes every hex digit after it: "\x1ba" would be
  // one oversized escape, not ESC and 'a'.
  run_cases({
      {"Alt+Q", "\x1bq", {0, 16}},
      {"Alt+Shift+Q", "\x1bQ", {0, 16}},
      {"Alt+A",
       "\x1b"
       "a",
       {0, 30}},
      {"Alt+Z", "\x1bz", {0, 44}},
      {"Alt+M", "\x1bm", {0, 50}},
      {"Alt+P", "\x1bp", {0, 25}},
      {"Alt+L", "\x1bl", {0, 38}},
      {"ESC then 1 (INKEY then takes the 1)",
       "\x1b"
       "1",
       {27, '1'}},
      {"ESC then 0",
       "\x1b"
       "0",
       {27, '0'}},
      {"Alt+O alone (ESC O, then nothing)", "\x1bO", {0, 24}},
      {"ESC then a non-letter is both keys", "\x1b;", {27, ';'}},
      {"ESC then Enter", "\x1b\r", {27, 13}},
      {"ESC [ alone is both keys", "\x1b[", {27, '['}},
      {"two ESCs", "\x1b\x1b", {27, 27}},
      {"ESC then a sequence", "\x1b\x1b[A", {27, 0, 72}},
  });
  // Every letter has its own code, along the PC keyboard's rows.
  const std::pair<std::string, int> rows[] = {
      {"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};
  // Codes rise by one along a row: 'm' is seventh in the row starting at 44, so 44 + 6 = 50, as in
  // the Alt+M case.
  for (const auto& [letters, first] : rows)
    for (std::size_t i = 0; i < letters.size(); ++i)
      EXPECT_EQ(rig::platform::alt_scan_code(letters[i]), first + static_cast<int>(i))
          << letters[i];
}

// Only the broken sequence is lost. The byte that cut it is decoded afresh, so the CR still gives
// 13 and the second ESC still begins Down.
TEST(KeyDecoder, UnknownOrBrokenSequencesAreDroppedNotTyped) {
  run_cases({
      {"focus report", "\x1b[I", {}},
      {"private parameters", "\x1b[?1;2c", {}},
      {"unknown tilde code", "\x1b[99~", {}},
      {"over-long parameters", "\x1b[1;1;1;1;1;1;1;1;1;1;1;1A", {}},
      {"sequence cut by a control byte", "\x1b[1\rx", {13, 'x'}},
      {"cut by ESC starting a new one", "\x1b[1\x1b[B", {0, 80}},
      {"unfinished sequence times out silently", "\x1b[15", {}},
      {"Linux console sequence with a wrong letter", "\x1b[[Z", {}},
      {"keys around a sequence", "a\x1b[Ab", {'a', 0, 72, 'b'}},
  });
}

TEST(KeyDecoder, LoneEscIsDeliveredExactlyWhenTheTimeoutEnds) {
  KeyQueue q;
  KeyDecoder d(q, KeyDecoderOptions{ms(40), true});
  d.feed(27, Instant{0} + ms(100));
  ASSERT_TRUE(d.deadline().has_value());
  EXPECT_EQ(*d.deadline(), Instant{0} + ms(140));
  // One microsecond short of 100 + 40 ms must deliver nothing, while a tick at exactly 140 must:
  // the deadline itself counts as expired.
  d.tick(Instant{0} + ms(140) - std::chrono::microseconds(1));
  EXPECT_FALSE(q.key_waiting());
  d.tick(Instant{0} + ms(140));
  EXPECT_EQ(drain(q), std::vector<int>{27});
  EXPECT_FALSE(d.deadline().has_value());
}

TEST(KeyDecoder, EscAndLetterAreAltOnlyWithinTheTimeout) {
  {
    KeyQueue q;
    KeyDecoder d(q, KeyDecoderOptions{ms(40), true});
    d.feed(27, Instant{0});
    d.feed('x', Instant{0} + ms(40) - std::chrono::microseconds(1));
    EXPECT_EQ(drain(q), (std::vector<int>{0, 45}));
  }
  {
    // The letter comes at the deadline, before any tick ran: the ESC has
    // already timed out, so they are two keys.
    KeyQueue q;
    KeyDecoder d(q, KeyDecoderOptions{ms(40), true});
    d.feed(27, Instant{0});
    // feed() has to compare its instant with the deadline before it looks at the letter; leaving
    // expiry to tick() alone would give Alt+X here.
    d.feed('x', Instant{0} + ms(40));
    EXPECT_EQ(drain(q), (std::vector<int>{27, 'x'}));
    EXPECT_FALSE(d.deadline().has_value());
  }
}

TEST(KeyDecoder, ASequenceSplitAcrossReadsIsStillOneKey) {
  KeyQueue q;
  KeyDecoder d(q, KeyDecoderOptions{ms(40), true});
  d.feed(27, Instant{0});
  d.feed('[', Instant{0} + ms(30));
  d.feed('2', Instant{0} + ms(60));  // each byte renews the timeout
  // The deadline has moved from 40 to 70 and then to 100 ms, so a tick at 80 would end the
  // sequence if the timeout ran from the ESC or from the '['.
  d.tick(Instant{0} + ms(80));
  EXPECT_FALSE(q.key_waiting());
  d.feed('1', Instant{0} + ms(90));
  d.feed('~', Instant{0} + ms(95));
  EXPECT_EQ(drain(q), (std::vector<int>{0, 68}));
  EXPECT_FALSE(d.deadline().has_value());
}

TEST(KeyDecoder, TypedUnicodeBecomesCodePage437AndTheRestIsDropped) {
  EXPECT_EQ(decode("\xc3\xa9"), std::vector<int>{130});           // é
  EXPECT_EQ(decode("\xc2\xb1x"), (std::vector<int>{241, 'x'}));   // ±
  EXPECT_EQ(decode("\xe2\x82\xac"), std::vector<int>{});          // € has no code
  EXPECT_EQ(decode("\xf0\x9f\x98\x80z"), std::vector<int>{'z'});  // emoji
  // The lead byte is dropped when no continuation follows, but the 'a' that interrupted it is
  // kept.
  EXPECT_EQ(decode("\xc3"
                   "a"),
            std::vector<int>{'a'});               // broken sequence
  EXPECT_EQ(decode("\xa9"), std::vector<int>{});  // stray continuation
  EXPECT_EQ(decode("\xe9", KeyDecoderOptions{ms(40), false}), std::vector<int>{});  // 8-bit text
}
