// The radio's state as the simulator keeps it, its status record, and what
// each CAT command does to it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace rig::sim {

using Frame = std::array<std::uint8_t, 5>;  // P1 P2 P3 P4 opcode

// One frequency block: frequency in units of 10 Hz, tone code, mode byte.
struct Block {
  std::uint32_t freq = 0;
  std::uint8_t tone = 0;  // CTCSS tone code; 0 for none
  std::uint8_t mode = 0;  // mode::LSB ... mode::FSK
  friend bool operator==(const Block&, const Block&) = default;
};

namespace mode {
constexpr std::uint8_t LSB = 0, USB = 1, CW = 2, AM = 3, FM = 4, FSK = 5;
}

// Status byte flags, as the radio reports them.
namespace flag {
constexpr std::uint8_t PTT = 0x01, HAMGEN = 0x02, TXINH = 0x04, SPLIT = 0x08, VFOB = 0x10,
                       MEMR = 0x20, CLAR = 0x40, CATS = 0x80;
}

// Highest frequency eight BCD digits hold (999.99999 MHz).
constexpr std::uint32_t kMaxFreq = 99999999;

struct RadioState {
  std::uint8_t status = 0;
  Block vfo_a, vfo_b, clar;
  std::array<Block, 10> mem{};
  std::uint8_t channel = 0;
  // In memory mode the radio works on a copy of the current channel: tuning
  // changes the copy, and only VFO-to-memory writes it back.
  Block work;

  bool memory_mode() const { return (status & flag::MEMR) != 0; }
  bool on_vfo_b() const { return (status & flag::VFOB) != 0; }

  // The block the radio operates on: the working copy in memory mode, else
  // VFO A or B.
  const Block& operating() const;
  Block& operating();
  // The VFO the status byte selects (also in memory mode).
  const Block& vfo() const { return on_vfo_b() ? vfo_b : vfo_a; }
  Block& vfo() { return on_vfo_b() ? vfo_b : vfo_a; }

  // The 86-byte record in record order (byte 1 is index 0).
  std::array<std::uint8_t, 86> record() const;
};

// CAT off, ham bands, VFO A on 14.250 MHz USB, VFO B on 7.050 MHz LSB, ten
// memories over HF, 6 m and 2 m, channel 0.
RadioState default_state();

// Which reply lengths the radio answers with. Its CAT documentation lists
// shorter replies than the programs ask for in places: 5 bytes after ACLR
// (the programs read 26) and 68 after VFO to memory (they read 86). Nobody
// here has the radio to tell which it sends, so the simulator can do either.
enum class ReplyLengths {
  Manual,   // as the radio's documentation lists them (the default)
  AsAsked,  // the lengths the programs ask for (radiosim --full-replies)
};

// Status bytes the radio sends for a command (5, 8, 26, 68 or 86; 5 for a
// command it does not know).
int reply_length(const Frame& f, ReplyLengths lengths);

// A short readable name: "CATON", "SETFREQ", "MEMCH 7", "MODE USB", ...;
// "UNKNOWN" for a frame the radio does not know.
std::string command_name(const Frame& f);

// Carries out one acknowledged command. Returns false, changing nothing, for
// a command the radio does not know.
bool apply_command(RadioState& s, const Frame& f);

// "LSB" ... "FSK" for the low three bits of a mode byte; "" for 6 and 7.
std::string mode_name(std::uint8_t mode_byte);

// Frequency in units of 10 Hz as MHz with five decimals: "14.25000".
std::string mhz_text(std::uint32_t units10hz);

}  // namespace rig::sim
