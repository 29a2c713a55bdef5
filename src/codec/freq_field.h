// The frequency field of the memory and VFO data files, and the one rule by
// which such a field may become frequency-set bytes. The field is eight
// characters in units of 10 Hz; it is tested against the coverage by its
// value as a number, but sent to the radio from its characters pair by pair.
// The two agree only when the characters are decimal digits, with leading
// blanks read as zeros: "1431000." reads as 14.31 MHz but would program
// 143.1 MHz, "1.44E+07" reads as 144 MHz but would program 4.40007 MHz. A
// field that is not so spelt is not a frequency: callers reject it with the
// frequency alarm and send nothing for it.
//
// Every path from a data-file field, or from any text made into such a field,
// to a frequency-set command goes through read_freq_field().
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "codec/freq_forms.h"

namespace rig {

// Characters of the field (positions 1 to 8 of a data-file line).
constexpr std::size_t kFreqFieldChars = 8;

// A field that spells one frequency, in each form it is used in.
struct FreqField {
  std::string freqint;      // the eight digits, leading blanks as "0": a FreqInt
  std::uint32_t units10hz;  // its value in units of 10 Hz
  double mhz;               // the same in MHz (FreqTune), for the coverage test
  FreqBytes freqset;        // MAKELSDMSD and FREQPARM of the digits: the bytes sent
};

// The field's frequency, or nothing when the field is not exactly eight
// characters of leading blanks, then decimal digits only (at least one). An
// all-blank field has no digit and is nothing.
std::optional<FreqField> read_freq_field(std::string_view field);

}  // namespace rig
