// The command table: every exchange the programs make as a value that carries
// its five bytes, the number of status bytes it reads back and a name for
// traces, and the builders of the commands that carry a parameter. The fixed
// frames themselves are in common/cat_frames.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "codec/freq_forms.h"
#include "common/cat_frames.h"
#include "common/pstring.h"

namespace rig::link {

// One CAT command as CATSEND takes it: no caller pairs a frame with a reply
// length by hand.
struct CatCommand {
  std::string_view name;  // for traces and test messages
  STRING5 frame;
  int reply = reply::SHORT;  // status bytes asked for after the acknowledgement
  // The shorter answer the radio's CAT documentation gives for this command
  // (5 bytes after ACLR, 68 after VFO to memory); 0 when it lists `reply`.
  // A reply that stops at this length is taken as whole at once, without
  // the longer wait that covers a USB adapter's latency timer.
  int documented_short = 0;
  // What is still on the line is waited out and dropped before it goes (CAT
  // on): no byte that came before it can be its echo.
  bool drain_first = false;
};

// The fixed frames as the programs send them. VTOM is read back with the full
// record, from the F8 key as from the memory loaders (vtom_for_load()): any
// memory may have changed, and asking for only 26 bytes of a radio that sends
// all 86 would leave 60 in the ring to spoil the next exchange.
namespace cmd {
inline const CatCommand CATON{"CATON", rig::CATON, reply::FULL, 0, /*drain_first=*/true};
inline const CatCommand CATOFF{"CATOFF", rig::CATOFF, reply::FULL};
inline const CatCommand CHECK{"CHECK", rig::CHECK, reply::FULL};
inline const CatCommand UP10HZ{"UP10HZ", rig::UP10HZ, reply::SHORT};
inline const CatCommand DN10HZ{"DN10HZ", rig::DN10HZ, reply::SHORT};
inline const CatCommand BANDUP{"BANDUP", rig::BANDUP, reply::SHORT};
inline const CatCommand BANDDN{"BANDDN", rig::BANDDN, reply::SHORT};
inline const CatCommand SPLITTOG{"SPLITTOG", rig::SPLITTOG, reply::VFOS};
inline const CatCommand CLARTOG{"CLARTOG", rig::CLARTOG, reply::VFOS};
inline const CatCommand MTOV{"MTOV", rig::MTOV, reply::VFOS};
inline const CatCommand VTOM{"VTOM", rig::VTOM, reply::FULL, 68};
inline const CatCommand SWAP{"SWAP", rig::SWAP, reply::SHORT};
inline const CatCommand ACLR{"ACLR", rig::ACLR, reply::VFOS, reply::SHORT};
}  // namespace cmd

inline const std::array<CatCommand, 13> kFixedCommands{{
    cmd::CATON,
    cmd::CATOFF,
    cmd::CHECK,
    cmd::UP10HZ,
    cmd::DN10HZ,
    cmd::BANDUP,
    cmd::BANDDN,
    cmd::SPLITTOG,
    cmd::CLARTOG,
    cmd::MTOV,
    cmd::VTOM,
    cmd::SWAP,
    cmd::ACLR,
}};

// The full status record after any command: the radio status screen asks it
// after whatever command it is given.
inline CatCommand with_full_record(std::string_view name, const STRING5& frame) {
  return {name, frame, reply::FULL};
}

// P4 of the VFO/memory select command (opcode 09).
enum class Vfo : std::uint8_t { A = 0x00, B = 0x01, MEMORY = 0x02 };
inline CatCommand select_vfo(Vfo v) {
  return {"VFOMR", build_frame(static_cast<std::uint8_t>(v), opcode::VFOMR), reply::SHORT};
}

// Memory channel 0 to 9 (opcode 0A, the channel number as a plain byte).
inline CatCommand select_channel(int channel) {
  return {"CHANNEL", build_frame(static_cast<std::uint8_t>(channel), opcode::MULTI),
          reply::CHANNEL};
}

// Mode codes of the mode-select command (opcode 0A), and the data files'
// letters for them (upper case only).
namespace mode {
constexpr std::uint8_t LSB = 0x10, USB = 0x11, CW = 0x12, AM = 0x13, FM = 0x14, FSK = 0x15;
}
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
inline CatCommand set_mode(std::uint8_t code) {
  return {"MODE", build_frame(code, opcode::MULTI), reply::CHANNEL};
}

// Ham bands (20h) or general coverage (21h).
namespace band {
constexpr std::uint8_t HAM = 0x20, GENERAL = 0x21;
}
inline CatCommand band_mode(bool general_coverage) {
  return {"HAMGEN", build_frame(general_coverage ? band::GENERAL : band::HAM, opcode::MULTI),
          reply::VFOS};
}

// Frequency set: the four FreqSet bytes (least significant pair first), 08.
inline CatCommand set_frequency(const FreqBytes& freqset) {
  return {"SETFREQ", STRING5{freqset[0], freqset[1], freqset[2], freqset[3], opcode::SETFREQ},
          reply::SHORT};
}

// Programmed step up or down: 00 00, the two bytes of the step, opcode.
inline CatCommand prog_step(bool up, std::uint8_t p3, std::uint8_t p4) {
  return {up ? "STEPUP" : "STEPDN",
          STRING5{0x00, 0x00, p3, p4, up ? opcode::PROGSTEP_UP : opcode::PROGSTEP_DOWN},
          reply::SHORT};
}

// CTCSS tone set (opcode 0C): 00, then 01 for a high-Q tone or 00, then the
// tone in tenths of a hertz as packed BCD, least significant pair first:
// 88.5 Hz is 00 00 85 08 0C. Tones run from 67.0 to 250.3 Hz, so the four
// digits always hold them.
inline CatCommand set_tone(std::uint16_t tenths, bool high_q) {
  const auto pair = [](unsigned v) { return static_cast<std::uint8_t>(TRANSLATE(v % 100)); };
  return {"TONE",
          STRING5{0x00, static_cast<std::uint8_t>(high_q ? 0x01 : 0x00), pair(tenths),
                  pair(tenths / 100), opcode::TONE},
          reply::VFOS};
}

// VFO to memory as the memory loaders send it: built from NUL3STRING, read
// back with the full record so that the channel just written is in it.
inline CatCommand vtom_for_load() {
  STRING5 f(NUL3STRING);
  f.push_back(0x60);
  f.push_back(static_cast<char>(opcode::MULTI));
  return {"VTOM", f, reply::FULL, cmd::VTOM.documented_short};
}

}  // namespace rig::link
