// The memory data file: nine header lines, then one line per memory channel
// (line 10 is channel 0, line 19 channel 9), fields by character position.
// Only the first 76 characters of a line are read, and a line of 26
// characters or fewer is not a channel line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rig::datafiles {

constexpr std::size_t kLineChars = 76;
constexpr std::size_t kMinChannelLine = 27;
constexpr int kHeaderLines = 9;
constexpr int kChannelLines = 10;

// The fields of a channel line, as they stand in the file (raw bytes: a
// display must make its own choice about characters it cannot show).
struct ChannelFields {
  std::string freqstring;  // positions 1-8: frequency in units of 10 Hz
  std::string tone;        // 10-11: shown only, never sent
  char mode = ' ';         // 13: mode letter
  std::string dispfreq;    // 15-21: the frequency as the operator reads it
  std::string desc;        // 25-74: identifier, description, offset, notes
};

constexpr bool is_channel_line(std::string_view line) {
  return line.size() >= kMinChannelLine;
}

// The fields by position; positions past the end of the line give nothing.
ChannelFields take_fields(std::string_view line);

// A byte of a file as a message names it, so that nothing the file holds can
// reach a terminal as a control sequence: 'x' for a printable character,
// "byte 0A" for any other.
std::string byte_text(char c);

// The frequency field in MHz: its decimal number / 100000, 0 when the field
// is not wholly a number (blank, letters, NUL bytes).
double field_mhz(std::string_view freqstring);

}  // namespace rig::datafiles
