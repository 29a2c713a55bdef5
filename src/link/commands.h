// The command table: every exchange the programs make, with the number of
// status bytes each one reads back, and the builders of the frames that carry
// a parameter. The fixed frames themselves are in common/cat_frames.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "codec/freq_forms.h"
#include "common/cat_frames.h"
#include "common/pstring.h"

namespace rig::link {

struct FixedExchange {
  std::string_view name;
  STRING5 frame;
  int reply;  // status bytes read back
};

// The fixed frames as the programs send them. VTOM is read back with the full
// record, from the F8 key as from the memory loaders (which build the same
// frame themselves: vtom_for_load()): the radio answers it with all 86 bytes,
// since any memory may have changed, and reading only 26 of them would leave
// 60 in the ring to spoil the next exchange.
inline const std::array<FixedExchange, 13> kFixedExchanges{{
    {"CATON", CATON, reply::FULL},
    {"CATOFF", CATOFF, reply::FULL},
    {"CHECK", CHECK, reply::FULL},
    {"UP10HZ", UP10HZ, reply::SHORT},
    {"DN10HZ", DN10HZ, reply::SHORT},
    {"BANDUP", BANDUP, reply::SHORT},
    {"BANDDN", BANDDN, reply::SHORT},
    {"SPLITTOG", SPLITTOG, reply::VFOS},
    {"CLARTOG", CLARTOG, reply::VFOS},
    {"MTOV", MTOV, reply::VFOS},
    {"VTOM", VTOM, reply::FULL},
    {"SWAP", SWAP, reply::SHORT},
    {"ACLR", ACLR, reply::VFOS},
}};

// P4 of the VFO/memory select command (opcode 09).
enum class Vfo : std::uint8_t { A = 0x00, B = 0x01, MEMORY = 0x02 };
constexpr int kVfoReply = reply::SHORT;
inline STRING5 select_vfo(Vfo v) {
  return build_frame(static_cast<std::uint8_t>(v), opcode::VFOMR);
}

// Memory channel 0 to 9 (opcode 0A, the channel number as a plain byte).
constexpr int kChannelReply = reply::CHANNEL;
inline STRING5 select_channel(int channel) {
  return build_frame(static_cast<std::uint8_t>(channel), opcode::MULTI);
}

// Mode codes of the mode-select command (opcode 0A), and the data files'
// letters for them (upper case only).
namespace mode {
constexpr std::uint8_t LSB = 0x10, USB = 0x11, CW = 0x12, AM = 0x13, FM = 0x14, FSK = 0x15;
}
constexpr int kModeReply = reply::CHANNEL;
constexpr std::optional<std::uint8_t> mode_code(char letter) {
  switch (letter) {
    case 'L':
      return mode::LSB;
    case 'U':
      return mode::USB;
    case 'C':
      return mode::CW;
    case 'A':
      return mode::AM;
    case 'F':
      return mode::FM;
    case 'K':
      return mode::FSK;
    default:
      return std::nullopt;
  }
}
inline STRING5 set_mode(std::uint8_t code) {
  return build_frame(code, opcode::MULTI);
}

// Ham bands (20h) or general coverage (21h).
constexpr int kBandModeReply = reply::VFOS;
inline STRING5 band_mode(bool general_coverage) {
  return build_frame(general_coverage ? 0x21 : 0x20, opcode::MULTI);
}

// Frequency set: the four FreqSet bytes (least significant pair first), 08.
constexpr int kSetFreqReply = reply::SHORT;
inline STRING5 set_frequency(const FreqBytes& freqset) {
  return STRING5{freqset[0], freqset[1], freqset[2], freqset[3], opcode::SETFREQ};
}

// Programmed step up or down: 00 00, the two bytes of the step, opcode.
constexpr int kProgStepReply = reply::SHORT;
inline STRING5 prog_step(bool up, std::uint8_t p3, std::uint8_t p4) {
  return STRING5{0x00, 0x00, p3, p4, up ? opcode::PROGSTEP_UP : opcode::PROGSTEP_DOWN};
}

// VFO to memory as the memory loaders send it: built from NUL3STRING, read
// back with the full record so that the channel just written is in it.
constexpr int kLoadVtomReply = reply::FULL;
inline STRING5 vtom_for_load() {
  STRING5 f(NUL3STRING);
  f.push_back(0x60);
  f.push_back(static_cast<char>(opcode::MULTI));
  return f;
}

}  // namespace rig::link
