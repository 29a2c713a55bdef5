// Reading data-file lines: the 76-character cut, line ends, and bytes that a
// text reader might choke on.
#include "datafiles/text_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "datafiles/memory_file.h"

using namespace rig::datafiles;

namespace {

// The lines read with a 76-character buffer until end of file (at most 30).
std::vector<std::string> lines_of(const std::string& content) {
  std::string buf = content;
  TextFile file(fmemopen(buf.data(), buf.size(), "rb"));
  std::vector<std::string> out;
  while (!file.eof() && out.size() < 30) out.push_back(file.read_line(kLineChars));
  return out;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(TextFile, ReadsLinesEndingInLfOrCrLfWithoutTheirLineEnds) {
  EXPECT_EQ(lines_of("one\ntwo\n"), (Lines{"one", "two"}));
  EXPECT_EQ(lines_of("one\r\ntwo\r\n"), (Lines{"one", "two"}));
  EXPECT_EQ(lines_of("one\r\ntwo"), (Lines{"one", "two"}));  // no end on the last line
  EXPECT_EQ(lines_of("a\rb\r\n"), (Lines{"a\rb"}));          // a CR inside the line stays
  EXPECT_EQ(lines_of("\n\r\nx\n"), (Lines{"", "", "x"}));
}

TEST(TextFile, ReadsOnlyTheFirst76CharactersAndTheNextLineIsTheNextLine) {
  const std::string l77(77, 'a'), l76(76, 'b'), l75(75, 'c'), l200(200, 'd');
  EXPECT_EQ(lines_of(l77 + "\r\nnext\r\n"), (Lines{std::string(76, 'a'), "next"}));
  EXPECT_EQ(lines_of(l76 + "\r\nnext\r\n"), (Lines{l76, "next"}));
  EXPECT_EQ(lines_of(l75 + "\r\nnext\r\n"), (Lines{l75, "next"}));
  EXPECT_EQ(lines_of(l200 + "\nnext"), (Lines{std::string(76, 'd'), "next"}));
  // The CR of a line of exactly 76 characters stands past the cut.
  EXPECT_EQ(lines_of(l76 + "\r"), (Lines{l76}));
}

TEST(TextFile, ReadsNulAndNonAsciiBytesAsCharacters) {
  const std::string nul("01\0 1000", 8);
  const std::string high = "\xE9\xFF\x80";
  EXPECT_EQ(lines_of(nul + "\r\n" + high + "\n"), (Lines{nul, high}));
}

TEST(TextFile, AtEndOfFileALineReadsAsEmpty) {
  std::string content = "only\n";
  TextFile file(fmemopen(content.data(), content.size(), "rb"));
  EXPECT_EQ(file.read_line(kLineChars), "only");
  EXPECT_TRUE(file.eof());
  EXPECT_EQ(file.read_line(kLineChars), "");
  EXPECT_EQ(file.read_line(kLineChars), "");
}
