// What each CAT command is called, how many status bytes it gets, and what it
// does to the radio.
#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "codec/ctcss.h"
#include "codec/freq_forms.h"
#include "sim/bands.h"
#include "sim/radio_state.h"

namespace rig::sim {
namespace {

enum class Cmd {
  CatOn,
  CatOff,
  Check,
  Up10,
  Down10,
  StepUp,
  StepDown,
  BandUp,
  BandDown,
  SetFreq,
  VfoA,
  VfoB,
  Memory,
  Channel,
  Mode,
  Ham,
  General,
  Split,
  Clar,
  MemToVfo,
  VfoToMem,
  Swap,
  Aclr,
  Tone,
  Unknown,
};

// The opcode decides; P1 to P3 carry data only for the step, frequency and
// tone commands, and are not looked at otherwise.
std::pair<Cmd, std::uint8_t> decode(const Frame& f) {
  const std::uint8_t p4 = f[3];
  switch (f[4]) {
    case 0x00:
      return {p4 == 0 ? Cmd::CatOn : p4 == 1 ? Cmd::CatOff : Cmd::Unknown, 0};
    case 0x01:
      return {Cmd::Check, 0};
    case 0x02:
      return {Cmd::Up10, 0};
    case 0x03:
      return {Cmd::Down10, 0};
    case 0x04:
      return {Cmd::StepUp, 0};
    case 0x05:
      return {Cmd::StepDown, 0};
    case 0x06:
      return {Cmd::BandUp, 0};
    case 0x07:
      return {Cmd::BandDown, 0};
    case 0x08:
      return {Cmd::SetFreq, 0};
    case 0x09:
      if (p4 == 0) return {Cmd::VfoA, 0};
      if (p4 == 1) return {Cmd::VfoB, 0};
      if (p4 == 2) return {Cmd::Memory, 0};
      return {Cmd::Unknown, 0};
    case 0x0A:
      if (p4 <= 0x09) return {Cmd::Channel, p4};
      if (p4 >= 0x10 && p4 <= 0x15) return {Cmd::Mode, static_cast<std::uint8_t>(p4 - 0x10)};
      switch (p4) {
        case 0x20:
          return {Cmd::Ham, 0};
        case 0x21:
          return {Cmd::General, 0};
        case 0x30:
          return {Cmd::Split, 0};
        case 0x40:
          return {Cmd::Clar, 0};
        case 0x50:
          return {Cmd::MemToVfo, 0};
        case 0x60:
          return {Cmd::VfoToMem, 0};
        case 0x70:
          return {Cmd::Swap, 0};
        case 0x80:
          return {Cmd::Aclr, 0};
        default:
          return {Cmd::Unknown, 0};
      }
    case 0x0C:
      return {Cmd::Tone, 0};
    default:
      return {Cmd::Unknown, 0};
  }
}

// Tone command: P2 01 for a high-Q tone, P3 P4 the tone in tenths of a hertz
// as packed BCD, least significant pair first.
std::optional<std::uint8_t> tone_of(const Frame& f) {
  const int tenths = BIN2BCDHEX(f[3]) * 100 + BIN2BCDHEX(f[2]);
  return ctcss_code(static_cast<std::uint16_t>(tenths), f[1] == 0x01);
}

// Programmed step: P3 holds the 100 Hz and 10 Hz digits, P4 the 10 kHz and
// 1 kHz digits.
std::uint32_t step_of(const Frame& f) {
  return static_cast<std::uint32_t>(BIN2BCDHEX(f[3]) * 100 + BIN2BCDHEX(f[2]));
}

std::uint32_t up(std::uint32_t f, std::uint32_t by) {
  return f > kMaxFreq - by ? kMaxFreq : f + by;
}
std::uint32_t down(std::uint32_t f, std::uint32_t by) {
  return f < by ? 0 : f - by;
}

void toggle(RadioState& s, std::uint8_t bit) {
  s.status ^= bit;
}

}  // namespace

int reply_length(const Frame& f, ReplyLengths lengths) {
  const bool manual = lengths == ReplyLengths::Manual;
  switch (decode(f).first) {
    case Cmd::CatOn:
    case Cmd::CatOff:
    case Cmd::Check:
      return 86;
    case Cmd::VfoToMem:
      // The documentation's 68 reach memory channel 6; the programs read all
      // 86, since every memory may have changed.
      return manual ? 68 : 86;
    case Cmd::Channel:
    case Cmd::Mode:
      return 8;
    case Cmd::Aclr:
      return manual ? 5 : 26;
    case Cmd::Ham:
    case Cmd::General:
    case Cmd::Split:
    case Cmd::Clar:
    case Cmd::MemToVfo:
    case Cmd::Tone:
      return 26;
    default:
      return 5;  // swap among them, in both sets
  }
}

std::string command_name(const Frame& f) {
  const auto [cmd, arg] = decode(f);
  switch (cmd) {
    case Cmd::CatOn:
      return "CATON";
    case Cmd::CatOff:
      return "CATOFF";
    case Cmd::Check:
      return "CHECK";
    case Cmd::Up10:
      return "UP10HZ";
    case Cmd::Down10:
      return "DN10HZ";
    case Cmd::StepUp:
      return "STEPUP";
    case Cmd::StepDown:
      return "STEPDN";
    case Cmd::BandUp:
      return "BANDUP";
    case Cmd::BandDown:
      return "BANDDN";
    case Cmd::SetFreq:
      return "SETFREQ";
    case Cmd::VfoA:
      return "VFOA";
    case Cmd::VfoB:
      return "VFOB";
    case Cmd::Memory:
      return "MEMORY";
    case Cmd::Channel:
      return "MEMCH " + std::to_string(arg);
    case Cmd::Mode:
      return "MODE " + mode_name(arg);
    case Cmd::Ham:
      return "HAM";
    case Cmd::General:
      return "GENERAL";
    case Cmd::Split:
      return "SPLITTOG";
    case Cmd::Clar:
      return "CLARTOG";
    case Cmd::MemToVfo:
      return "MTOV";
    case Cmd::VfoToMem:
      return "VTOM";
    case Cmd::Swap:
      return "SWAP";
    case Cmd::Aclr:
      return "ACLR";
    case Cmd::Tone:
      return "TONE";
    case Cmd::Unknown:
      break;
  }
  return "UNKNOWN";
}

bool apply_command(RadioState& s, const Frame& f) {
  const auto [cmd, arg] = decode(f);
  Block& op = s.operating();
  const bool general = (s.status & flag::HAMGEN) != 0;
  switch (cmd) {
    case Cmd::CatOn:
      s.status |= flag::CATS;
      break;
    case Cmd::CatOff:
      s.status &= static_cast<std::uint8_t>(~flag::CATS);
      break;
    case Cmd::Check:
      break;
    case Cmd::Up10:
      op.freq = up(op.freq, 1);
      break;
    case Cmd::Down10:
      op.freq = down(op.freq, 1);
      break;
    case Cmd::StepUp:
      op.freq = up(op.freq, step_of(f));
      break;
    case Cmd::StepDown:
      op.freq = down(op.freq, step_of(f));
      break;
    case Cmd::BandUp:
      op.freq = band_up(op.freq, general);
      break;
    case Cmd::BandDown:
      op.freq = band_down(op.freq, general);
      break;
    case Cmd::SetFreq:
      op.freq = decode_freqset(std::span<const std::uint8_t, 4>(f.data(), 4));
      break;
    case Cmd::VfoA:
      s.status &= static_cast<std::uint8_t>(~(flag::MEMR | flag::VFOB));
      break;
    case Cmd::VfoB:
      s.status &= static_cast<std::uint8_t>(~flag::MEMR);
      s.status |= flag::VFOB;
      break;
    case Cmd::Memory:
      s.status |= flag::MEMR;
      s.work = s.mem[s.channel];
      break;
    case Cmd::Channel:
      s.channel = arg;
      if (s.memory_mode()) s.work = s.mem[s.channel];
      break;
    case Cmd::Mode:
      op.mode = arg;
      break;
    case Cmd::Ham:
      s.status &= static_cast<std::uint8_t>(~flag::HAMGEN);
      break;
    case Cmd::General:
      s.status |= flag::HAMGEN;
      break;
    case Cmd::Split:
      toggle(s, flag::SPLIT);
      break;
    case Cmd::Clar:
      toggle(s, flag::CLAR);
      // The clarifier starts from the frequency in use.
      if (s.status & flag::CLAR) s.clar = op;
      break;
    case Cmd::MemToVfo:
      s.vfo() = s.mem[s.channel];
      break;
    case Cmd::VfoToMem:
      s.mem[s.channel] = op;
      break;
    case Cmd::Swap:
      if (s.memory_mode()) {
        std::swap(s.mem[s.channel], s.vfo());
        s.work = s.mem[s.channel];
      } else {
        std::swap(s.vfo_a, s.vfo_b);
      }
      break;
    case Cmd::Aclr:
      // No repeater offset is modelled: split and clarifier are what it clears.
      s.status &= static_cast<std::uint8_t>(~(flag::SPLIT | flag::CLAR));
      break;
    case Cmd::Tone:
      // A tone the radio does not have leaves the tone as it was.
      if (auto code = tone_of(f)) op.tone = *code;
      break;
    case Cmd::Unknown:
      return false;
  }
  return true;
}

}  // namespace rig::sim
