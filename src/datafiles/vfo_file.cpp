// Reading the VFO data file into the browser's table.
#include "datafiles/vfo_file.h"

#include "datafiles/memory_file.h"

namespace rig::datafiles {
namespace {

std::string positions(std::string_view s, std::size_t first, std::size_t last) {
  if (s.size() < first) return {};
  return std::string(s.substr(first - 1, last - first + 1));
}

char position(std::string_view s, std::size_t p) {
  return s.size() >= p ? s[p - 1] : ' ';
}

}  // namespace

RecordFields take_record_fields(std::string_view entry) {
  RecordFields f;
  f.freqstring = positions(entry, 1, 8);
  f.mode = position(entry, 13);
  f.dispfreq = positions(entry, 15, 21);
  f.offset = position(entry, 23);
  f.desc = positions(entry, 25, 68);
  return f;
}

bool is_empty_record(std::string_view entry) {
  return entry.substr(0, 8) == "        ";
}

VfoRead read_vfo_file(TextFile& file, PString<76>& line_buffer, VfoTable& table) {
  for (auto& e : table) e.assign(std::string(kEmptyEntryChars, ' '));
  for (int i = 0; i < kHeaderLines; ++i) file.read_line(line_buffer);

  VfoRead r;
  while (!file.eof() && r.records < kRecords) {
    file.read_line(line_buffer);
    std::string record(line_buffer.view());
    if (record.size() < kRecordChars) record.resize(kRecordChars, ' ');
    table[static_cast<std::size_t>(r.records)].assign(record);
    ++r.records;
  }
  r.not_all = !file.eof();
  return r;
}

}  // namespace rig::datafiles
