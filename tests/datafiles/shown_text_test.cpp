// Outside text as the programs show it: control characters and broken UTF-8
// escaped, everything printable kept.
#include "datafiles/shown_text.h"

#include <gtest/gtest.h>

using rig::datafiles::shown_text;

TEST(ShownText, ControlCharactersAndBrokenUtf8AreEscapedAndLettersOfAnyScriptKept) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"/home/ann/.local/share/rigdesk", "/home/ann/.local/share/rigdesk"},
      {"/tmp/\x1b[2J\x1b]0;x\a", "/tmp/\\x1B[2J\\x1B]0;x\\x07"},
      {"a\nb\rc\td\x7f", "a\\x0Ab\\x0Dc\\x09d\\x7F"},
      {"back\\slash", "back\\\\slash"},
      {"/home/j\xc3\xbcrgen/\xe2\x82\xac", "/home/j\xc3\xbcrgen/\xe2\x82\xac"},  // ü, €
      {"csi \xc2\x9b"
       "2J",
       "csi \\xC2\\x9B2J"},  // C1 in UTF-8
      {"raw \x9b"
       "2J",
       "raw \\x9B2J"},                     // C1 as a byte
      {"cut \xe2\x82", "cut \\xE2\\x82"},  // a sequence cut short
      {"overlong \xc0\xaf", "overlong \\xC0\\xAF"},
      {std::string("nul \0 byte", 10), "nul \\x00 byte"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown_text(c.in), c.out) << c.out;
}
