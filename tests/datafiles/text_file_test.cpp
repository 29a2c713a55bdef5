// Reading data-file lines: the 76-character cut, line ends, bytes that a
// text reader might choke on, and the bound on what a hostile file makes us
// read.
#include "datafiles/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datafiles/memory_file.h"
#include "platform/virtual_scheduler.h"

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

TEST(TextFile, ReadsLinesEndingInLfCrLfOrALoneCrWithoutTheirLineEnds) {
  EXPECT_EQ(lines_of("one\ntwo\n"), (Lines{"one", "two"}));
  EXPECT_EQ(lines_of("one\r\ntwo\r\n"), (Lines{"one", "two"}));
  EXPECT_EQ(lines_of("one\r\ntwo"), (Lines{"one", "two"}));  // no end on the last line
  EXPECT_EQ(lines_of("one\rtwo\r"), (Lines{"one", "two"}));  // old Macintosh line ends
  EXPECT_EQ(lines_of("a\rb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(lines_of("a\r\r\nb"), (Lines{"a", "", "b"}));  // a lone CR, then CR LF
  EXPECT_EQ(lines_of("\n\r\nx\n"), (Lines{"", "", "x"}));
  EXPECT_EQ(lines_of("\r\r\r"), (Lines{"", "", ""}));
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

TEST(TextFile, ALineRunningPastTheBoundEndsTheReadingThereAsIfTheFileEnded) {
  // A line of exactly the bound is still a line; one byte more is not.
  for (std::size_t extra : {0, 1}) {
    SCOPED_TRACE(extra);
    std::string content = "one\ntwo\n" + std::string(kMaxLineBytes + extra, '7') + "\nfour\n";
    TextFile file(fmemopen(content.data(), content.size(), "rb"));
    EXPECT_EQ(file.read_line(kLineChars), "one");
    EXPECT_EQ(file.read_line(kLineChars), "two");
    EXPECT_EQ(file.read_line(kLineChars), extra ? "" : std::string(kLineChars, '7'));
    EXPECT_EQ(file.read_line(kLineChars), extra ? "" : "four");
    EXPECT_TRUE(file.eof());
    EXPECT_EQ(file.overlong_line(), extra ? 3 : 0);
    EXPECT_FALSE(file.read_error());
  }
}

TEST(TextFile, AnEndlessLineIsCutAtTheBoundAndAStopIsHonouredWhileReadingIt) {
  // A huge sparse file: no line end, ever.
  const std::filesystem::path sparse = std::filesystem::temp_directory_path() /
                                       ("rig-text-file-sparse-" + std::to_string(::getpid()));
  std::ofstream(sparse).close();
  std::filesystem::resize_file(sparse, 3 * kMaxLineBytes);
  auto zero = TextFile::open(sparse);
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->read_line(kLineChars), "");
  EXPECT_EQ(zero->overlong_line(), 1);

  rig::platform::VirtualScheduler sched;
  sched.request_stop();
  auto stopped = TextFile::open(sparse);
  ASSERT_TRUE(stopped);
  stopped->check_stops_with(sched);
  EXPECT_THROW(stopped->read_line(kLineChars), rig::platform::StopRequested);
  std::filesystem::remove(sparse);
}

TEST(TextFile, WhyAFileCannotBeOpenedOrReadIsKept) {
  std::error_code why;
  EXPECT_FALSE(TextFile::open("/nonexistent/TRXCDEF.MEM", &why));
  EXPECT_EQ(why, std::errc::no_such_file_or_directory);

  // Nothing but a regular file is opened: a directory, a device that never
  // ends, a FIFO that would wait for a writer for ever.
  EXPECT_FALSE(TextFile::open("/", &why));
  EXPECT_EQ(why, std::errc::is_a_directory);
  EXPECT_FALSE(TextFile::open("/dev/zero", &why));
  EXPECT_EQ(why.message(), "not a regular file (a FIFO, a device or a socket)");
  const std::string fifo = (std::filesystem::temp_directory_path() /
                            ("rig-text-file-fifo-" + std::to_string(::getpid())))
                               .string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(TextFile::open(fifo, &why));
  EXPECT_EQ(why.message(), "not a regular file (a FIFO, a device or a socket)");
  std::filesystem::remove(fifo);
}
