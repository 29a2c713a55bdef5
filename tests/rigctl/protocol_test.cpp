// The rig-control protocol as text: lines cut from a byte stream, each line
// read as a request (short and long names, the extended forms, bad lines),
// and the replies written in both response forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rigctl/line_framer.h"
#include "rigctl/reply.h"
#include "rigctl/request.h"

namespace rig::rigctl {
namespace {

using S = Request::Status;

TEST(RigctlRequest, LinesAreReadAsTheirCommandArgumentsAndResponseForm) {
  struct Case {
    std::string line;
    S status;
    std::string_view command;  // long name; empty when none
    std::vector<std::string> args;
    char separator;
  } cases[] = {
      {"f", S::Ok, "get_freq", {}, 0},
      {"  f  ", S::Ok, "get_freq", {}, 0},
      {"\\get_freq", S::Ok, "get_freq", {}, 0},
      {"F 14074000.000000", S::Ok, "set_freq", {"14074000.000000"}, 0},
      {"F\t7074000", S::Ok, "set_freq", {"7074000"}, 0},
      {"\\set_freq  3573000", S::Ok, "set_freq", {"3573000"}, 0},
      {"M USB 2400", S::Ok, "set_mode", {"USB", "2400"}, 0},
      {"M USB", S::Ok, "set_mode", {"USB"}, 0},
      {"V VFOB", S::Ok, "set_vfo", {"VFOB"}, 0},
      {"S 1 VFOB", S::Ok, "set_split_vfo", {"1", "VFOB"}, 0},
      {"m", S::Ok, "get_mode", {}, 0},
      {"v", S::Ok, "get_vfo", {}, 0},
      {"s", S::Ok, "get_split_vfo", {}, 0},
      {"t", S::Ok, "get_ptt", {}, 0},
      {"\\dump_state", S::Ok, "dump_state", {}, 0},
      {"\\chk_vfo", S::Ok, "chk_vfo", {}, 0},
      {"\\get_powerstat", S::Ok, "get_powerstat", {}, 0},
      {"\\get_info", S::Ok, "get_info", {}, 0},
      {"_", S::Ok, "get_info", {}, 0},
      {"q", S::Ok, "quit", {}, 0},
      {"Q", S::Ok, "quit", {}, 0},
      // The extended response: "+" for a record a line, other punctuation
      // as the record separator itself.
      {"+f", S::Ok, "get_freq", {}, '\n'},
      {"+\\get_mode", S::Ok, "get_mode", {}, '\n'},
      {";f", S::Ok, "get_freq", {}, ';'},
      {"|M LSB 0", S::Ok, "set_mode", {"LSB", "0"}, '|'},
      {",v", S::Ok, "get_vfo", {}, ','},
      // What the radio cannot do is a known command all the same.
      {"T 1", S::Ok, "set_ptt", {"1"}, 0},
      {"\\set_powerstat 0", S::Ok, "set_powerstat", {"0"}, 0},
      {"l RFPOWER", S::Ok, "get_level", {"RFPOWER"}, 0},
      {"*", S::Ok, "reset", {}, 0},
      // Argument counts.
      {"F", S::BadArguments, "set_freq", {}, 0},
      {"F 1 2", S::BadArguments, "set_freq", {"1", "2"}, 0},
      {"f VFOA", S::BadArguments, "get_freq", {"VFOA"}, 0},
      {"+V", S::BadArguments, "set_vfo", {}, '\n'},
      // Not commands.
      {"xyz", S::Unknown, "", {}, 0},
      {"fm", S::Unknown, "", {}, 0},
      {"get_freq", S::Unknown, "", {}, 0},
      {"\\get_frequency", S::Unknown, "", {}, 0},
      {"\\", S::Unknown, "", {}, 0},
      {"?", S::Unknown, "", {}, 0},
      {"+", S::Unknown, "", {}, '\n'},
      {"\xff", S::Unknown, "", {}, 0},
      {std::string("f\0", 2), S::Bad, "", {}, 0},
      // Nothing to answer.
      {"", S::Blank, "", {}, 0},
      {"   \t ", S::Blank, "", {}, 0},
      {"# a comment", S::Blank, "", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line '" + c.line + "'");
    const Request r = parse_line(c.line);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.command ? r.command->long_name : std::string_view(), c.command);
    if (r.status == S::Ok || r.status == S::BadArguments) {
      EXPECT_EQ(r.args, c.args);
    }
    EXPECT_EQ(r.separator, c.separator);
  }
}

TEST(RigctlRequest, EveryCommandIsFoundByBothItsNames) {
  for (const Command& c : commands()) {
    EXPECT_EQ(find_long(c.long_name)->op, c.op) << c.long_name;
    if (c.short_name) {
      EXPECT_EQ(find_short(c.short_name)->op, c.op) << c.long_name;
    }
  }
}

TEST(RigctlReply, PlainAndExtendedRepliesAreWrittenAsRigctldWritesThem) {
  const Outcome freq{err::OK, {{"Frequency", "14250000"}}, {}};
  const Outcome mode{err::OK, {{"Mode", "USB"}, {"Passband", "0"}}, {}};
  const Outcome done{};
  const Outcome dump{err::OK, {}, {"1", "1009"}};
  struct Case {
    std::string line;
    Outcome outcome;
    std::string reply;
  } cases[] = {
      {"f", freq, "14250000\n"},
      {"\\get_freq", freq, "14250000\n"},
      {"+f", freq, "get_freq:\nFrequency: 14250000\nRPRT 0\n"},
      {";f", freq, "get_freq:;Frequency: 14250000;RPRT 0\n"},
      {"m", mode, "USB\n0\n"},
      {"|m", mode, "get_mode:|Mode: USB|Passband: 0|RPRT 0\n"},
      {"F 14074000", done, "RPRT 0\n"},
      {"+F 14074000", done, "set_freq: 14074000\nRPRT 0\n"},
      {",M USB 2400", done, "set_mode: USB 2400,RPRT 0\n"},
      {"\\dump_state", dump, "1\n1009\n"},
      {"+\\dump_state", dump, "dump_state:\n1\n1009\nRPRT 0\n"},
      // Errors: the number alone, or after the header.
      {"f", {err::TIMEOUT, {}, {}}, "RPRT -5\n"},
      {"+f", {err::TIMEOUT, {}, {}}, "get_freq:\nRPRT -5\n"},
      {"T 1", {err::NOT_IMPLEMENTED, {}, {}}, "RPRT -4\n"},
      {"+T 1", {err::NOT_IMPLEMENTED, {}, {}}, "set_ptt: 1\nRPRT -4\n"},
      {"xyz", {err::INVALID, {}, {}}, "RPRT -1\n"},
      {";xyz", {err::INVALID, {}, {}}, "RPRT -1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line '" + c.line + "'");
    EXPECT_EQ(write_reply(parse_line(c.line), c.outcome), c.reply);
  }
}

std::vector<Line> frame(const std::vector<std::string>& chunks, bool finish = false) {
  LineFramer f;
  std::vector<Line> out;
  for (const auto& c : chunks) f.feed(c, out);
  if (finish) f.finish(out);
  return out;
}

std::vector<std::string> texts(const std::vector<Line>& lines) {
  std::vector<std::string> out;
  for (const Line& l : lines) out.push_back(l.too_long ? "<too long>" : l.text);
  return out;
}

TEST(RigctlLines, BytesAreCutIntoLinesWhereverTheChunksEnd) {
  using V = std::vector<std::string>;
  EXPECT_EQ(texts(frame({"f\nm\n"})), (V{"f", "m"}));
  EXPECT_EQ(texts(frame({"F 140", "74000\r", "\nv"})), (V{"F 14074000"}));
  EXPECT_EQ(texts(frame({"F 140", "74000\r", "\nv"}, true)), (V{"F 14074000", "v"}));
  EXPECT_EQ(texts(frame({"\n\n"})), (V{"", ""}));
}

TEST(RigctlLines, ALineLongerThanOneKibibyteIsReportedOnceAndSkippedToItsEnd) {
  using V = std::vector<std::string>;
  const std::string longest(kMaxLine, 'x');
  EXPECT_EQ(texts(frame({longest + "\nf\n"})), (V{longest, "f"}));
  // Reported when it passes the limit, before its end has come.
  EXPECT_EQ(texts(frame({longest, "y"})), (V{"<too long>"}));
  std::vector<std::string> endless(100, std::string(4096, 'z'));
  endless.push_back("zz\nf\n");
  EXPECT_EQ(texts(frame(endless)), (V{"<too long>", "f"}));
  EXPECT_EQ(texts(frame({longest + "y", "\nf"}, true)), (V{"<too long>", "f"}));
}

}  // namespace
}  // namespace rig::rigctl
