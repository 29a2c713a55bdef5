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

  bool dos_end = false;
  // The next line into line_buffer, cut at the end-of-file byte; false when
  // there is none: the file has ended, the line was that byte alone, or it
  // ran on too long to be a line of this file.
  const auto next_line = [&] {
    if (dos_end || file.eof()) return false;
    file.read_line(line_buffer);
    if (file.overlong_line()) return false;
    const std::size_t cut = line_buffer.view().find(kDosEndOfFile);
    if (cut == std::string_view::npos) return true;
    dos_end = true;
    line_buffer.assign(std::string(line_buffer.view().substr(0, cut)));
    return cut > 0;
  };

  for (int i = 0; i < kHeaderLines; ++i) next_line();

  VfoRead r;
  while (r.records < kRecords && next_line()) {
    std::string record(line_buffer.view());
    if (record.size() < kRecordChars) record.resize(kRecordChars, ' ');
    table[static_cast<std::size_t>(r.records)].assign(record);
    ++r.records;
  }
  if (r.records == kRecords)
    while (!r.not_all && next_line())
      r.not_all = line_buffer.view().find_first_not_of(" \t") != std::string_view::npos;
  return r;
}

}  // namespace rig::datafiles
