// The radio's state and its status record.
#include "sim/radio_state.h"

#include <cstdio>

#include "codec/freq_forms.h"

namespace rig::sim {

// Picks the block the radio works on from the status flags, lays the whole state out as the
// 86-byte record, and builds the starting state. The flags are read afresh on each call, so
// changing one in status is enough to switch the block that record() puts in bytes 2-7. The last
// two functions turn a mode byte and a frequency into text.
const Block& RadioState::operating() const {
  return memory_mode() ? work : vfo();
}
Block& RadioState::operating() {
  return memory_mode() ? work : vfo();
}

namespace {

// Frequency field, tone code, mode byte from record index i.
void put_block(std::array<std::uint8_t, 86>& rec, std::size_t i, const Block& b) {
  const FreqBytes f = encode_record_freq(b.freq);
  for (std::size_t k = 0; k < 4; ++k) rec[i + k] = f[k];
  rec[i + 4] = b.tone;
  rec[i + 5] = b.mode;
}

}  // namespace

std::array<std::uint8_t, 86> RadioState::record() const {
  std::array<std::uint8_t, 86> rec{};
  rec[0] = status;
  put_block(rec, 1, operating());                                                   // bytes 2-7
  rec[7] = channel;                                                                 // byte 8
  put_block(rec, 8, clar);                                                          // bytes 9-14
  put_block(rec, 14, vfo_a);                                                        // bytes 15-20
  put_block(rec, 20, vfo_b);                                                        // bytes 21-26
  // Memory 9 starts at index 26 + 54 = 80 and ends at 85, the last byte. RadioSim overlays a
  // memory's frequency using the same 26 and 6, so change them together.
  for (std::size_t n = 0; n < mem.size(); ++n) put_block(rec, 26 + 6 * n, mem[n]);  // 27-86
  return rec;
}

RadioState default_state() {
  RadioState s;
  s.vfo_a = {1425000, 0, mode::USB};
  s.vfo_b = {705000, 0, mode::LSB};
  s.clar = s.vfo_a;
  s.mem = {{
      {375000, 0, mode::LSB},
      {703000, 0, mode::CW},
      {1012000, 0, mode::CW},
      {1423000, 0, mode::USB},
      {1811000, 0, mode::USB},
      {2130000, 0, mode::USB},
      {2840000, 0, mode::USB},
      {5012500, 0, mode::USB},
      {14552500, 48, mode::FM},  // 131.8 Hz
      {14652000, 0, mode::FM},
  }};
  // Matches channel 0, so memory mode starts from memory 0's block.
  s.work = s.mem[0];
  return s;
}

std::string mode_name(std::uint8_t mode_byte) {
  static constexpr const char* kNames[8] = {"LSB", "USB", "CW", "AM", "FM", "FSK", "", ""};
  // The mask keeps the index within the eight entries: 0x0C gives 4, "FM".
  return kNames[mode_byte & 0x07];
}

std::string mhz_text(std::uint32_t units10hz) {
  char buf[24];
  // The zero padding matters: 705000 leaves 5000, printed as "7.05000", not "7.5000".
  std::snprintf(buf, sizeof buf, "%u.%05u", static_cast<unsigned>(units10hz / 100000),
                static_cast<unsigned>(units10hz % 100000));
  return buf;
}

}  // namespace rig::sim
