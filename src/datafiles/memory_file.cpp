// Channel line fields of the memory data file.
#include "datafiles/memory_file.h"

#include <cstdio>

#include "codec/number.h"

namespace rig::datafiles {
namespace {

// Characters first..last (counting from 1) of line, as far as it reaches.
std::string positions(std::string_view line, std::size_t first, std::size_t last) {
  if (line.size() < first) return {};
  return std::string(line.substr(first - 1, last - first + 1));
}

}  // namespace

ChannelFields take_fields(std::string_view line) {
  ChannelFields f;
  f.freqstring = positions(line, 1, 8);
  f.tone = positions(line, 10, 11);
  f.mode = line.size() >= 13 ? line[12] : ' ';
  f.dispfreq = positions(line, 15, 21);
  f.desc = positions(line, 25, 74);
  return f;
}

std::string byte_text(char c) {
  if (c >= 33 && c < 127) return std::string("'") + c + "'";
  char buf[16];
  std::snprintf(buf, sizeof buf, "byte %02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
  return buf;
}

double field_mhz(std::string_view freqstring) {
  const auto n = text_to_real(freqstring);
  return (n.ok() ? n.value : 0.0) / 100000.0;
}

}  // namespace rig::datafiles
