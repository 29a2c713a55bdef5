// The VFO data file: nine header lines, then one record per line (line 10 is
// record 1), up to 100 records. A record is the first 70 characters of its
// line, filled out with blanks when the line is shorter; its fields stand
// where a memory channel line has them, with the repeater offset sign at
// position 23.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/pstring.h"
#include "datafiles/text_file.h"

namespace rig::datafiles {

constexpr std::size_t kRecordChars = 70;
constexpr int kRecords = 100;
// What an entry that no record filled holds.
constexpr std::size_t kEmptyEntryChars = 32;

using VfoTable = std::array<PString<kRecordChars>, kRecords>;  // entries 1 to 100

// The fields of a record, as they stand in it.
struct RecordFields {
  std::string freqstring;  // positions 1-8: receive frequency in units of 10 Hz
  char mode = ' ';         // 13: mode letter
  std::string dispfreq;    // 15-21: the frequency as the operator reads it
  char offset = ' ';       // 23: "+", "-" or blank (simplex)
  std::string desc;        // 25-68: identifier, description, notes
};

RecordFields take_record_fields(std::string_view entry);

// Eight blanks in positions 1 to 8.
bool is_empty_record(std::string_view entry);

struct VfoRead {
  int records = 0;  // records stored, 0 to 100
  // A line after the 100th record holds more than blanks: records go on,
  // unread. Blank lines at the end of a file are not records that go on.
  bool not_all = false;
};

// Empties the table (each entry 32 blanks), skips the header and stores the
// records, each line passing through line_buffer, up to the end of the file
// or a DOS end-of-file byte (the text before it on its line is the last
// line). After the 100th record the rest is only looked through for another
// record. A line over kMaxLineBytes or a read error ends the reading; the
// file says which (TextFile::overlong_line(), read_error()).
VfoRead read_vfo_file(TextFile& file, PString<76>& line_buffer, VfoTable& table);

}  // namespace rig::datafiles
