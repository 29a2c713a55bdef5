// The layout of the radio's status record, as a table the code and the tests
// both read, with accessors over UPDATE. Positions count from 1, as the
// record's bytes do. A reply of N bytes fills positions 1 to N; the readers
// that need a field beyond the current length either test the length first
// (has_field) or read what an earlier, longer reply left there.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "codec/freq_forms.h"
#include "common/pstring.h"

namespace rig::link::record {

constexpr int kLength = 86;
constexpr int kBlockLength = 6;  // frequency (4), tone code, mode byte

// Positions of the fields.
constexpr int STATUS = 1;
constexpr int OPFREQ = 2;  // operating frequency block: 2-5, tone 6, mode 7
constexpr int OPTONE = 6;
constexpr int OPMODE = 7;
constexpr int CHANNEL = 8;  // current memory channel, 0 to 9, a plain byte
constexpr int CLAR = 9;     // clarifier block, 9-14
constexpr int VFOA = 15;    // 15-20
constexpr int VFOB = 21;    // 21-26
constexpr int MEM0 = 27;    // ten channel blocks, 27-86
constexpr int kChannels = 10;

// First byte of memory channel n's block (27 for channel 0, 81 for channel 9).
constexpr int mem_block(int n) {
  return MEM0 + kBlockLength * n;
}

// Within a frequency block at p: frequency p..p+3, tone p+4, mode p+5.
constexpr int kToneOffset = 4;
constexpr int kModeOffset = 5;

struct Field {
  std::string_view name;
  int pos;
  int len;
  int reply;  // the shortest reply length (5, 8, 26, 86) that holds it
};

inline constexpr std::array<Field, 18> kLayout{{
    {"status byte", STATUS, 1, 5},
    {"operating frequency", OPFREQ, 4, 5},
    {"operating tone code", OPTONE, 1, 8},
    {"operating mode byte", OPMODE, 1, 8},
    {"memory channel number", CHANNEL, 1, 8},
    {"clarifier block", CLAR, kBlockLength, 26},
    {"VFO A block", VFOA, kBlockLength, 26},
    {"VFO B block", VFOB, kBlockLength, 26},
    {"memory channel 0", mem_block(0), kBlockLength, 86},
    {"memory channel 1", mem_block(1), kBlockLength, 86},
    {"memory channel 2", mem_block(2), kBlockLength, 86},
    {"memory channel 3", mem_block(3), kBlockLength, 86},
    {"memory channel 4", mem_block(4), kBlockLength, 86},
    {"memory channel 5", mem_block(5), kBlockLength, 86},
    {"memory channel 6", mem_block(6), kBlockLength, 86},
    {"memory channel 7", mem_block(7), kBlockLength, 86},
    {"memory channel 8", mem_block(8), kBlockLength, 86},
    {"memory channel 9", mem_block(9), kBlockLength, 86},
}};

// Status byte flags.
namespace flag {
constexpr std::uint8_t PTT = 0x01;     // transmitting
constexpr std::uint8_t HAMGEN = 0x02;  // general coverage
constexpr std::uint8_t TXINH = 0x04;   // transmit inhibited
constexpr std::uint8_t SPLIT = 0x08;   // split on
constexpr std::uint8_t VFO = 0x10;     // VFO B in use (clear: VFO A)
constexpr std::uint8_t MEMR = 0x20;    // memory mode
constexpr std::uint8_t CLAR = 0x40;    // clarifier on
constexpr std::uint8_t CATS = 0x80;    // CAT system on
}  // namespace flag

struct Flag {
  std::string_view name;
  std::uint8_t mask;
};
inline constexpr std::array<Flag, 8> kStatusFlags{{
    {"PTT", flag::PTT},
    {"HAMGEN", flag::HAMGEN},
    {"TXINH", flag::TXINH},
    {"SPLIT", flag::SPLIT},
    {"VFO", flag::VFO},
    {"MEMR", flag::MEMR},
    {"CLAR", flag::CLAR},
    {"CATS", flag::CATS},
}};

// Bits 0-2 of a mode byte; 6 and 7 name no mode. The other bits are not read.
enum class Mode : std::uint8_t { LSB = 0, USB, CW, AM, FM, FSK, NONE6, NONE7 };
constexpr Mode mode_of(std::uint8_t mode_byte) {
  return static_cast<Mode>(mode_byte & 0x07);
}
constexpr bool names_a_mode(Mode m) {
  return m != Mode::NONE6 && m != Mode::NONE7;
}

struct Block {
  std::uint32_t freq = 0;  // units of 10 Hz
  std::uint8_t tone = 0;
  std::uint8_t mode = 0;
  friend bool operator==(const Block&, const Block&) = default;
};

// Whether the record's current length covers len bytes from pos.
constexpr bool has_field(const STRING86& rec, int pos, int len = 1) {
  return pos >= 1 && static_cast<int>(rec.length()) >= pos + len - 1;
}

// Accessors read fixed positions whatever the record's length, as the quick
// status does; test has_field() where that matters.
constexpr std::uint8_t status_byte(const STRING86& rec) {
  return rec.byte(STATUS);
}
constexpr bool flag_set(const STRING86& rec, std::uint8_t mask) {
  return (status_byte(rec) & mask) != 0;
}
inline std::uint32_t freq_at(const STRING86& rec, int pos) {
  return record_freq_at(rec, static_cast<std::size_t>(pos));
}
inline Block block_at(const STRING86& rec, int pos) {
  return {freq_at(rec, pos), rec.byte(static_cast<std::size_t>(pos + kToneOffset)),
          rec.byte(static_cast<std::size_t>(pos + kModeOffset))};
}
inline Block operating(const STRING86& rec) {
  return block_at(rec, OPFREQ);
}
constexpr std::uint8_t channel_number(const STRING86& rec) {
  return rec.byte(CHANNEL);
}
inline Block memory_channel(const STRING86& rec, int n) {
  return block_at(rec, mem_block(n));
}

// The mode byte of what is active: VFO A (20), VFO B (26) or, in memory mode,
// the current channel's (32 + 6 x channel), as the quick status picks it.
// A channel number past 9 names no block of the record: the operating mode
// byte (7), which is the radio's own word on what is active, stands in.
constexpr int active_mode_pos(const STRING86& rec) {
  if (flag_set(rec, flag::MEMR))
    return channel_number(rec) < kChannels ? mem_block(channel_number(rec)) + kModeOffset : OPMODE;
  return flag_set(rec, flag::VFO) ? VFOB + kModeOffset : VFOA + kModeOffset;
}

}  // namespace rig::link::record
