// The VFO data file into the browser's table: which lines become records,
// how a record is cut and filled out, the 100-record limit, the DOS
// end-of-file byte, and the fields.
#include "datafiles/vfo_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace rig;
using namespace rig::datafiles;

namespace {

struct Read {
  VfoTable table;
  VfoRead result;
  // Stays 0 unless a line ran past the length bound; otherwise it is that line's number, counted
  // from 1 with the header included.
  int overlong_line = 0;
};

// Takes the content by value because fmemopen() reads straight from the string's own bytes, which
// must be writable and outlive the TextFile.
Read read(std::string content) {
  Read r;
  // A table left over from an earlier load: a read must empty it first.
  for (auto& e : r.table) e.assign(std::string(70, 'x'));
  PString<76> buffer;
  // fmemopen() may refuse a buffer of size zero, so an empty file is tested as one holding a
  // single blank line.
  if (content.empty()) content.push_back('\n');
  TextFile file(fmemopen(content.data(), content.size(), "rb"));
  r.result = read_vfo_file(file, buffer, r.table);
  r.overlong_line = file.overlong_line();
  return r;
}

std::string header() {
  std::string s;
  for (int i = 1; i <= 9; ++i) s += "VFO test file, header line " + std::to_string(i) + "\r\n";
  return s;
}

// The first field counts in steps of 10 Hz and the second shows MHz to three places: n = 23 gives
// "14600230" and "146.002". Only the first field tells neighbouring records apart by frequency.
std::string record(int n) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%08d    F %7.3f - record %d", 14600000 + 10 * n,
                146.0 + n / 10000.0, n);
  return buf;
}

std::string records(int count) {
  std::string s = header();
  for (int n = 1; n <= count; ++n) s += record(n) + "\r\n";
  return s;
}

// An entry no record reached holds 32 blanks, while a stored record holds 70. Comparing against
// this therefore also tells an unused entry from a stored blank line.
const std::string kEmpty(32, ' ');

}  // namespace

TEST(VfoFile, RecordsFillEntriesFromOneAndTheRestStayEmpty) {
  const Read r = read(records(23));
  EXPECT_EQ(r.result.records, 23);
  EXPECT_FALSE(r.result.not_all);
  for (int n = 1; n <= 23; ++n) {
    std::string want = record(n);
    want.resize(70, ' ');
    EXPECT_EQ(r.table[n - 1].view(), want) << n;
  }
  // These entries held 70 x's before the read, so blanks here prove the whole table was cleared,
  // not just the part that was filled.
  for (int n = 24; n <= 100; ++n) {
    EXPECT_EQ(r.table[n - 1].view(), kEmpty) << n;
    EXPECT_TRUE(is_empty_record(r.table[n - 1].view()));
  }
}

TEST(VfoFile, AFileOfNineLinesOrFewerStoresNoRecord) {
  for (const std::string& content : {std::string(), header(), std::string("one line\r\n")}) {
    const Read r = read(content);
    EXPECT_EQ(r.result.records, 0);
    EXPECT_FALSE(r.result.not_all);
    for (const auto& e : r.table) EXPECT_EQ(e.view(), kEmpty);
  }
}

TEST(VfoFile, OnlyTheFirst100RecordsAreStoredAndTheFileSaysThereWasMore) {
  const Read full = read(records(100));
  EXPECT_EQ(full.result.records, 100);
  EXPECT_FALSE(full.result.not_all);

  const Read more = read(records(150));
  EXPECT_EQ(more.result.records, 100);
  EXPECT_TRUE(more.result.not_all);
  // 14600000 + 10 * 100. Record 101 would show 14601010, so this also proves that later records
  // don't overwrite the last entry.
  EXPECT_EQ(more.table[99].view().substr(0, 8), "14601000");  // record 100
}

// Blank lines here don't count as more, although a blank line within the first 100 is stored as a
// record. Nothing behind the end-of-file byte counts either.
TEST(VfoFile, TheFileGoesOnPastTheHundredthRecordOnlyWhereAnotherRecordFollows) {
  const struct {
    const char* name;
    std::string tail;  // after 100 records
    bool not_all;
  } cases[] = {
      {"nothing", "", false},
      {"a blank line", "\r\n", false},
      {"blank lines and blanks", "\r\n   \r\n\t\r\n\r\n", false},
      {"the DOS end-of-file byte", "\x1A", false},
      {"a record after the end-of-file byte", "\x1A" + record(101) + "\r\n", false},
      {"a record", record(101) + "\r\n", true},
      {"a blank line, then a record", "\r\n\r\n" + record(101), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Read r = read(records(100) + c.tail);
    EXPECT_EQ(r.result.records, 100);
    EXPECT_EQ(r.result.not_all, c.not_all);
    EXPECT_EQ(r.table[99].view().substr(0, 8), "14601000");
  }
}

TEST(VfoFile, TheDosEndOfFileByteEndsTheFileWhereItStands) {
  const struct {
    const char* name;
    std::string content;
    int records;
    std::string last;  // the last record stored, cut to 8 characters
  } cases[] = {
      {"after the last line", records(23) + "\x1A", 23, "14600230"},
      {"on a line before more", records(3) + "\x1A\r\n" + record(4) + "\r\n", 3, "14600030"},
      {"ending the last line", records(3) + "last\x1A" + record(4), 4, "last    "},
      {"in the header", "one\r\ntwo\x1A\r\n" + records(5), 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Read r = read(c.content);
    EXPECT_EQ(r.result.records, c.records);
    EXPECT_FALSE(r.result.not_all);
    // With no records, the index of the last one would wrap around below zero.
    if (c.records > 0) {
      EXPECT_EQ(r.table[static_cast<std::size_t>(c.records - 1)].view().substr(0, 8), c.last);
    }
    // The entry after the last record is empty, not a record of the byte.
    EXPECT_EQ(r.table[static_cast<std::size_t>(c.records)].view(), kEmpty);
  }
}

TEST(VfoFile, ALineOverAMebibyteEndsTheReadingAndTheFileSaysWhere) {
  const Read r =
      read(records(2) + std::string(kMaxLineBytes + 1, 'x') + "\r\n" + record(3) + "\r\n");
  EXPECT_EQ(r.result.records, 2);
  // Nine header lines and two records come first, so the long line is the twelfth. Record 3 behind
  // it is never stored.
  EXPECT_EQ(r.overlong_line, 12);
  EXPECT_EQ(r.table[2].view(), kEmpty);
}

TEST(VfoFile, ALineIsCutOrFilledOutTo70Characters) {
  const std::string l40 = "14669000    F 146.690 - W1ABC Boston    ";
  // Positions 25-68 the description, 69-70 "YZ", 71-80 dropped.
  const std::string l80 =
      std::string("14523000    F 145.230 + ") + std::string(44, 'd') + "YZ" + "0123456789";
  ASSERT_EQ(l40.size(), 40u);
  ASSERT_EQ(l80.size(), 80u);
  const Read r = read(header() + l40 + "\r\n" + l80 + "\r\n\r\nlast\r\n");
  EXPECT_EQ(r.result.records, 4);
  EXPECT_EQ(r.table[0].view(), l40 + std::string(30, ' '));
  EXPECT_EQ(r.table[0].length(), 70u);
  // The 40-character line fills positions 25-40 of the description, 16 characters; the padding
  // supplies the other 28 of its 44.
  EXPECT_EQ(take_record_fields(r.table[0].view()).desc, "W1ABC Boston    " + std::string(28, ' '));
  EXPECT_EQ(r.table[1].view(), l80.substr(0, 70));
  EXPECT_EQ(r.table[1].view().substr(68), "YZ");
  EXPECT_EQ(take_record_fields(r.table[1].view()).desc, std::string(44, 'd'));  // 25-68
  EXPECT_EQ(r.table[2].view(), std::string(70, ' '));  // a blank line: 70 blanks
  EXPECT_TRUE(is_empty_record(r.table[2].view()));
}

TEST(VfoFile, FieldsAreTakenByPosition) {
  //             1       9   13 15     22  25
  const auto f =
      take_record_fields("14669000    F 146.690 - W1ABC Boston repeater, PL 146.2             XY");
  EXPECT_EQ(f.freqstring, "14669000");
  EXPECT_EQ(f.mode, 'F');
  EXPECT_EQ(f.dispfreq, "146.690");
  EXPECT_EQ(f.offset, '-');
  EXPECT_EQ(f.desc, std::string("W1ABC Boston repeater, PL 146.2") + std::string(13, ' '));
  EXPECT_EQ(f.desc.size(), 44u);

  // An unused entry is shorter than a full record, so its description is just the 8 characters
  // that exist, not 44.
  const auto empty = take_record_fields(kEmpty);
  EXPECT_EQ(empty.mode, ' ');
  EXPECT_EQ(empty.offset, ' ');
  EXPECT_EQ(empty.desc, "        ");  // 25-32
  // One character other than a blank is enough to make a record count as filled.
  EXPECT_FALSE(is_empty_record("       1"));
}
