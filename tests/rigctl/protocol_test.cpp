// The rig-control protocol as text: lines cut from a byte stream at CR, LF
// or CR LF, each line read as rigctld reads it (a stream of commands by
// short and long names, run together or not, each with its own extended
// prefix), the command table's columns, and the replies written in both
// response forms.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "rigctl/line_framer.h"
#include "rigctl/reply.h"
#include "rigctl/request.h"

namespace rig::rigctl {
namespace {

using S = Request::Status;

struct Want {
  std::string_view command;  // long name; empty when none
  S status = S::Ok;
  std::vector<std::string> args = {};
  char separator = 0;
};

TEST(RigctlRequest, ALineIsReadAsRigctldReadsItIntoItsCommandsInOrder) {
  struct Case {
    std::string line;
    std::vector<Want> want;
  } cases[] = {
      {"f", {{"get_freq"}}},
      {"  f  ", {{"get_freq"}}},
      {"\\get_freq", {{"get_freq"}}},
      {"F 14074000.000000", {{"set_freq", S::Ok, {"14074000.000000"}}}},
      {"F\t7074000", {{"set_freq", S::Ok, {"7074000"}}}},
      {"\\set_freq  3573000", {{"set_freq", S::Ok, {"3573000"}}}},
      {"M USB 2400", {{"set_mode", S::Ok, {"USB", "2400"}}}},
      {"M USB", {{"set_mode", S::Ok, {"USB"}}}},
      {"S 1 VFOB", {{"set_split_vfo", S::Ok, {"1", "VFOB"}}}},
      {"I 7075000", {{"set_split_freq", S::Ok, {"7075000"}}}},
      {"X USB 0", {{"set_split_mode", S::Ok, {"USB", "0"}}}},
      {"K 7075000 USB 0", {{"set_split_freq_mode", S::Ok, {"7075000", "USB", "0"}}}},
      {"C 885", {{"set_ctcss_tone", S::Ok, {"885"}}}},
      {"T 1", {{"set_ptt", S::Ok, {"1"}}}},
      {"\\get_vfo_info VFOB", {{"get_vfo_info", S::Ok, {"VFOB"}}}},
      {"\\get_vfo_info", {{"get_vfo_info"}}},
      {"\\get_rig_info", {{"get_rig_info"}}},
      {"_", {{"get_info"}}},
      {"q", {{"quit"}}},
      // Several commands on a line: run together, apart, each with its own
      // prefix; a command takes the next words as its arguments.
      {"f m", {{"get_freq"}, {"get_mode"}}},
      {"fmv", {{"get_freq"}, {"get_mode"}, {"get_vfo"}}},
      {"+f +m +v",
       {{"get_freq", S::Ok, {}, '\n'},
        {"get_mode", S::Ok, {}, '\n'},
        {"get_vfo", S::Ok, {}, '\n'}}},
      {"+f m", {{"get_freq", S::Ok, {}, '\n'}, {"get_mode"}}},
      {";f;m", {{"get_freq", S::Ok, {}, ';'}, {"get_mode", S::Ok, {}, ';'}}},
      {"F 7074000 M USB 0 I 7076000",
       {{"set_freq", S::Ok, {"7074000"}},
        {"set_mode", S::Ok, {"USB", "0"}},
        {"set_split_freq", S::Ok, {"7076000"}}}},
      {"F7074000m", {{"set_freq", S::Ok, {"7074000m"}}}},
      {"M USB f", {{"set_mode", S::Ok, {"USB", "f"}}}},
      {"\\get_freq \\get_mode", {{"get_freq"}, {"get_mode"}}},
      {"f # m", {{"get_freq"}}},
      {"q f", {{"quit"}}},
      {"b CQ CQ de K1ABC", {{"send_morse", S::Ok, {"CQ CQ de K1ABC"}}}},
      // What the radio cannot do is a known command all the same.
      {"\\set_powerstat 0", {{"set_powerstat", S::Ok, {"0"}}}},
      {"l RFPOWER", {{"get_level", S::Ok, {"RFPOWER"}}}},
      {"* 1", {{"reset", S::Ok, {"1"}}}},
      // Too few words left on the line.
      {"F", {{"set_freq", S::BadArguments}}},
      {"+V", {{"set_vfo", S::BadArguments, {}, '\n'}}},
      {"f F", {{"get_freq"}, {"set_freq", S::BadArguments}}},
      // Not commands: the rest of the line goes with them.
      {"5", {{"", S::Unknown}}},
      {"f5m", {{"get_freq"}, {"", S::Unknown}}},
      {"\\get_frequency f", {{"", S::Unknown}}},
      {"\\", {{"", S::Unknown}}},
      {"?", {{"", S::Unknown}}},
      {"+", {{"", S::Unknown, {}, '\n'}}},
      {"\xff", {{"", S::Unknown}}},
      {std::string("f\0m", 3), {{"", S::Bad}}},
      // Nothing to answer.
      {"", {}},
      {"   \t ", {}},
      {"# a comment", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line '" + c.line + "'");
    const std::vector<Request> got = parse_line(c.line);
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      const Request& r = got[i];
      EXPECT_EQ(r.status, c.want[i].status);
      EXPECT_EQ(r.command ? r.command->long_name : std::string_view(), c.want[i].command);
      EXPECT_EQ(r.args, c.want[i].args);
      EXPECT_EQ(r.separator, c.want[i].separator);
    }
  }
}

TEST(RigctlCommands, EveryRowHasWhatItsKindNeedsAndIsFoundByBothItsNames) {
  std::set<char> shorts;
  for (const Command& c : commands()) {
    SCOPED_TRACE(std::string(c.long_name));
    EXPECT_EQ(find_long(c.long_name)->long_name, c.long_name);
    if (c.short_name) {
      EXPECT_EQ(find_short(c.short_name), &c);
      EXPECT_TRUE(shorts.insert(c.short_name).second);
    }
    EXPECT_LE(c.min_args, c.max_args);
    switch (c.kind) {
      case Kind::Get:
        EXPECT_TRUE(c.answer && !c.check && !c.plan);
        EXPECT_TRUE(c.record_bytes == 5 || c.record_bytes == 8 || c.record_bytes == 26);
        break;
      case Kind::Set:
        EXPECT_TRUE(!c.answer && c.check && c.plan);
        // Judged from the record: only the sets whose whole effect its
        // status byte shows.
        EXPECT_EQ(c.record_bytes,
                  c.long_name == "set_vfo" || c.long_name == "set_split_vfo" ? 5 : 0);
        break;
      case Kind::Local:
      case Kind::Quit:
        EXPECT_TRUE(c.answer && !c.check && !c.plan && c.record_bytes == 0);
        break;
      case Kind::Ptt:
        EXPECT_TRUE(!c.answer && c.check && !c.plan && c.needs == Needs::PttLine);
        break;
      case Kind::NotImplemented:
        EXPECT_TRUE(!c.answer && !c.check && !c.plan);
        break;
    }
    // Only what retunes the VFO or channel in use is refused in memory mode.
    EXPECT_EQ(c.tunes, c.long_name == "set_freq" || c.long_name == "set_mode" ||
                           c.long_name == "set_split_freq" || c.long_name == "set_split_mode" ||
                           c.long_name == "set_split_freq_mode" || c.long_name == "set_ctcss_tone");
  }
}

TEST(RigctlReply, PlainAndExtendedRepliesAreWrittenAsRigctldWritesThem) {
  const Outcome freq{err::OK, {{"Frequency", "14250000"}}, {}};
  const Outcome mode{err::OK, {{"Mode", "USB"}, {"Passband", "2400"}}, {}};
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
      {"m", mode, "USB\n2400\n"},
      {"|m", mode, "get_mode:|Mode: USB|Passband: 2400|RPRT 0\n"},
      {"F 14074000", done, "RPRT 0\n"},
      {"+F 14074000", done, "set_freq: 14074000\nRPRT 0\n"},
      {",M USB 2400", done, "set_mode: USB 2400,RPRT 0\n"},
      {"\\dump_state", dump, "1\n1009\n"},
      {"+\\dump_state", dump, "dump_state:\n1\n1009\nRPRT 0\n"},
      {"+\\get_vfo_info VFOB",
       {err::OK, {{"Freq", "7050000"}}, {}},
       "get_vfo_info: VFOB\nFreq: 7050000\nRPRT 0\n"},
      // Errors: the number alone, or after the header.
      {"f", {err::TIMEOUT, {}, {}}, "RPRT -5\n"},
      {"+f", {err::TIMEOUT, {}, {}}, "get_freq:\nRPRT -5\n"},
      {"T 1", {err::NOT_IMPLEMENTED, {}, {}}, "RPRT -4\n"},
      {"+T 1", {err::NOT_IMPLEMENTED, {}, {}}, "set_ptt: 1\nRPRT -4\n"},
      {"5", {err::INVALID, {}, {}}, "RPRT -1\n"},
      {";5", {err::INVALID, {}, {}}, "RPRT -1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line '" + c.line + "'");
    EXPECT_EQ(write_reply(parse_line(c.line).at(0), c.outcome), c.reply);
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

TEST(RigctlLines, CrLfAndCrLfEachEndALineWhereverTheChunksEnd) {
  using V = std::vector<std::string>;
  EXPECT_EQ(texts(frame({"f\nm\n"})), (V{"f", "m"}));
  EXPECT_EQ(texts(frame({"f\rm\r"})), (V{"f", "m"}));
  EXPECT_EQ(texts(frame({"f\r\nm\r\n"})), (V{"f", "m"}));
  // A CR LF split between two reads is still one line end.
  EXPECT_EQ(texts(frame({"f\r", "\nm\r", "\n"})), (V{"f", "m"}));
  EXPECT_EQ(texts(frame({"F 140", "74000\r", "\nv"})), (V{"F 14074000"}));
  EXPECT_EQ(texts(frame({"F 140", "74000\r", "\nv"}, true)), (V{"F 14074000", "v"}));
  EXPECT_EQ(texts(frame({"\n\n"})), (V{"", ""}));
  EXPECT_EQ(texts(frame({"\r\r\n"})), (V{"", ""}));
}

TEST(RigctlLines, ALineLongerThanOneKibibyteIsReportedOnceAndSkippedToItsEnd) {
  using V = std::vector<std::string>;
  const std::string longest(kMaxLine, 'x');
  EXPECT_EQ(texts(frame({longest + "\nf\n"})), (V{longest, "f"}));
  EXPECT_EQ(texts(frame({longest + "\r\nf\r\n"})), (V{longest, "f"}));
  // Reported when it passes the limit, before its end has come.
  EXPECT_EQ(texts(frame({longest, "y"})), (V{"<too long>"}));
  std::vector<std::string> endless(100, std::string(4096, 'z'));
  endless.push_back("zz\rf\r");
  EXPECT_EQ(texts(frame(endless)), (V{"<too long>", "f"}));
  EXPECT_EQ(texts(frame({longest + "y", "\nf"}, true)), (V{"<too long>", "f"}));
}

}  // namespace
}  // namespace rig::rigctl
