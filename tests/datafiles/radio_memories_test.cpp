// Whether a CAT-on record may stand for the radio's memories: its length,
// every frequency field's digits, the exchange that brought it, what came
// after it, and the exchange after that.
#include "datafiles/radio_memories.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/cat_frames.h"

using namespace rig;
using namespace rig::datafiles;

namespace {

// A whole record of valid digits: CAT on, channel 0, 14.25000 MHz LSB in
// every block.
STRING86 good_record() {
  STRING86 r;
  for (int k = 1; k <= 86; ++k) r.push_back(0);
  r.set_byte(1, 0x80);
  for (int pos : {2, 9, 15, 21, 27, 33, 39, 45, 51, 57, 63, 69, 75, 81}) {
    r.set_byte(pos, 0x01);
    r.set_byte(pos + 1, 0x42);
    r.set_byte(pos + 2, 0x50);
  }
  return r;
}

}  // namespace

TEST(RecordFault, EveryFrequencyFieldMustBeDecimalDigitsAndTheRecordWhole) {
  EXPECT_EQ(record_fault(good_record()), "");
  STRING86 short_one = good_record();
  short_one.set_length(68);
  EXPECT_EQ(record_fault(short_one), "the radio's answer to CAT on held 68 of 86 bytes");
  struct Case {
    int pos;
    std::uint8_t byte;
    std::string field;
  };
  const Case cases[] = {
      {2, 0x0A, "the operating frequency"}, {12, 0xA0, "the clarifier's frequency"},
      {15, 0xFF, "VFO A's frequency"},      {24, 0x9A, "VFO B's frequency"},
      {27, 0x8C, "memory 0's frequency"},   {84, 0xC0, "memory 9's frequency"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    STRING86 r = good_record();
    r.set_byte(static_cast<std::size_t>(c.pos), c.byte);
    const std::string why = record_fault(r);
    EXPECT_EQ(why.rfind(c.field + " in the radio's answer to CAT on is not decimal digits (", 0),
              0u)
        << why;
  }
  // Tone codes are any value; a mode byte's bits above the mode are not
  // read, nor is the clarifier's mode byte.
  STRING86 r = good_record();
  r.set_byte(31, 0xFF);
  r.set_byte(32, 0xF9);
  r.set_byte(14, 0xFF);
  EXPECT_EQ(record_fault(r), "");
}

// A record a place out of step, its count right, is told by the fields
// every CAT-on answer holds, each named with its byte.
TEST(RecordFault, TheFixedFieldsOfACatOnAnswerShowARecordOutOfStep) {
  const std::string out = " in the radio's answer to CAT on: it is out of step";
  struct Case {
    const char* what;
    int pos;
    std::uint8_t byte;
    std::string why;
  };
  const Case cases[] = {
      {"CAT flag clear", 1, 0x7F, "the status byte (7F) says CAT is off" + out},
      {"channel past 9", 8, 0x0A, "the memory channel number is 0A, not 0 to 9," + out},
      {"operating frequency at 500 MHz", 2, 0x50,
       "the operating frequency (50 42 50 00) is past any band the radio has" + out},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    STRING86 r = good_record();
    r.set_byte(static_cast<std::size_t>(c.pos), c.byte);
    EXPECT_EQ(record_fault(r), c.why);
  }
  // Mode codes 6 and 7 are the radio's own "none", and 499.99999 MHz the
  // top the test allows: such a record stands.
  STRING86 odd = good_record();
  for (int pos : {7, 26, 86}) odd.set_byte(static_cast<std::size_t>(pos), 0x0E);
  odd.set_byte(2, 0x49);
  odd.set_byte(3, 0x99);
  EXPECT_EQ(record_fault(odd), "");
  // The record a stray byte pushed on by one, its status byte lost: byte k
  // holds what belongs at k + 1.
  const STRING86 good = good_record();
  STRING86 slipped;
  for (int k = 2; k <= 86; ++k) slipped.push_back(static_cast<char>(good.byte(k)));
  slipped.push_back('\0');
  EXPECT_EQ(record_fault(slipped), "the status byte (01) says CAT is off" + out);
  // Out the other way: the first byte sent (memory 9's mode byte) lost and a
  // stray byte after the status byte, so byte k holds what belongs at k - 1
  // and the status byte, CAT flag and all, reads as the operating
  // frequency's first pair. Every stray byte with the CAT flag is told.
  for (int stray : {0x80, 0xC0, 0xFF}) {
    SCOPED_TRACE(stray);
    STRING86 late;
    late.push_back(static_cast<char>(stray));
    for (int k = 1; k <= 85; ++k) late.push_back(static_cast<char>(good.byte(k)));
    EXPECT_NE(record_fault(late), "");
  }
  STRING86 late;
  late.push_back('\xC0');
  for (int k = 1; k <= 85; ++k) late.push_back(static_cast<char>(good.byte(k)));
  EXPECT_EQ(record_fault(late),
            "the operating frequency (80 01 42 50) is past any band the radio has" + out);
}

TEST(RadioMemories, KnownOnlyFromAWholeCatOnFollowedByAnExchangeThatWentThrough) {
  struct Case {
    const char* what;
    std::function<void(TRXCGLO&)> arrange;
    bool next_ok;
    std::string why;  // "" when known
  };
  const Case cases[] = {
      {"all well", [](TRXCGLO&) {}, true, ""},
      {"CAT on failed", [](TRXCGLO& g) { g.LASTOK = false; }, true,
       "the radio did not answer CAT on as it should"},
      {"another command was the last", [](TRXCGLO& g) { g.INST = CHECK; }, true,
       "the radio did not answer CAT on as it should"},
      {"bytes after it", [](TRXCGLO& g) { g.UNREAD = 5; }, true,
       "the radio sent 5 bytes more than its answer to CAT on"},
      {"one byte after it", [](TRXCGLO& g) { g.UNREAD = 1; }, true,
       "the radio sent 1 byte more than its answer to CAT on"},
      {"the next exchange failed", [](TRXCGLO&) {}, false,
       "the exchange after CAT on failed, so its answer may not have ended where it should"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRXCGLO g;
    g.INST = CATON;
    g.LASTOK = true;
    g.UPDATE = good_record();
    c.arrange(g);
    RadioMemories m;
    m.take_cat_on(g);
    EXPECT_FALSE(m.known());  // not before the next exchange
    m.confirm(c.next_ok);
    EXPECT_EQ(m.known(), c.why.empty());
    EXPECT_EQ(m.why_unknown(), c.why);
  }
}
