// The forms a frequency takes on its way to and from the radio, and the byte
// conversions between them: FreqInt (eight digits in units of 10 Hz, most
// significant first), LSDFreq (its digit pairs reversed), FreqSet (packed BCD,
// least significant pair first: the frequency-set parameters) and the status
// record's frequency field (packed BCD, most significant pair first).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/pstring.h"

namespace rig {

// MULT copies of CH; empty for MULT <= 0, at most 255 characters.
std::string MULTSTRING(int mult, char ch);

// The digit pairs at the odd positions N, ..., 3, 1 of FREQINT, last pair first
// (pairs are cut at the end of the string; nothing for N < 1).
PString<10> MAKELSDMSD(std::string_view freqint, int n);

// One packed BCD byte for each pair at the odd positions 1, 3, ... N of
// LSDFREQ; a pair that does not read as a number (blanks, letters, past the
// end of the string) gives 00.
PString<10> FREQPARM(std::string_view lsdfreq, int n);

// The packed BCD of 0 to 99 (16 x tens + units). Above 99 there is no digit
// pair, and the result is 00, as for a pair that is not a number.
char TRANSLATE(std::uint8_t bcdin);

// The decimal value 0 to 99 of a packed BCD byte; 0 when a nibble is above 9.
std::int16_t BIN2BCDHEX(std::uint8_t binin);

// The two upper-case hexadecimal digits of a byte ("0A", "FF").
std::string hex_pair(std::uint8_t hi);

// Frequencies in units of 10 Hz. Eight BCD digits hold 0 to 99999999; an
// encoder keeps only the lowest eight digits of a larger value. A decoder
// reads a byte with an invalid nibble as 00, as BIN2BCDHEX does.
using FreqBytes = std::array<std::uint8_t, 4>;
constexpr std::uint32_t kFreqDigitsLimit = 100000000;  // 10^8

// A frequency in units of 10 Hz as MHz with five decimals, no padding:
// "145.03075", "0.55000". Integer arithmetic, so every value is exact.
std::string mhz_digits(std::uint32_t units10hz);

// Status-record frequency field: most significant pair first.
std::uint32_t decode_record_freq(std::span<const std::uint8_t, 4> field);
FreqBytes encode_record_freq(std::uint32_t units10hz);

// FreqSet: least significant pair first.
std::uint32_t decode_freqset(std::span<const std::uint8_t, 4> set);
FreqBytes encode_freqset(std::uint32_t units10hz);

// The frequency field at byte position pos (counting from 1) of a record held
// in a length-prefixed string, e.g. UPDATE. Reads the storage even past the
// current length, as the record's readers do.
template <std::size_t M>
std::uint32_t record_freq_at(const PString<M>& rec, std::size_t pos) {
  FreqBytes b{rec.byte(pos), rec.byte(pos + 1), rec.byte(pos + 2), rec.byte(pos + 3)};
  return decode_record_freq(b);
}

}  // namespace rig
