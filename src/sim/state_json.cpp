// The simulator's state as readable JSON, for the --state dump and tests.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "codec/ctcss.h"
#include "codec/freq_forms.h"
#include "sim/radio_sim.h"

namespace rig::sim {
namespace {

using Json = nlohmann::ordered_json;

// Gives the tone twice: tone_code is the raw byte, while tone_hz is always text, so a reader must
// expect either a number with one decimal or the word none there.
Json block_json(const Block& b) {
  char tone[16] = "none";
  // A code without a tone yields 0 from ctcss_hz, as 0 and 63 do, and the buffer then keeps its
  // initial text. Code 48 overwrites it with 131.8.
  if (const double hz = ctcss_hz(b.tone); hz > 0) std::snprintf(tone, sizeof tone, "%.1f", hz);
  return Json{{"mhz", mhz_text(b.freq)},
              {"freq_10hz", b.freq},
              {"mode", mode_name(b.mode)},
              {"tone_code", b.tone},
              {"tone_hz", tone}};
}

Json flags_json(std::uint8_t status) {
  static constexpr std::pair<const char*, std::uint8_t> kFlags[] = {
      {"PTT", flag::PTT},  {"HAMGEN", flag::HAMGEN}, {"TXINH", flag::TXINH}, {"SPLIT", flag::SPLIT},
      {"VFO", flag::VFOB}, {"MEMR", flag::MEMR},     {"CLAR", flag::CLAR},   {"CATS", flag::CATS},
  };
  Json j = Json::object();
  // The insertion order of the table is the order in the output, because ordered_json does not
  // sort its keys.
  for (const auto& [name, bit] : kFlags) j[name] = (status & bit) != 0;
  return j;
}

}  // namespace

std::string RadioSim::to_json() const {
  const RadioState& s = state_;
  Json j;
  j["status_byte"] = hex_pair(s.status);
  j["flags"] = flags_json(s.status);
  j["cat"] = (s.status & flag::CATS) ? "on" : "off";
  // Memory mode is tested first, so the VFO B flag has no say in this text while a memory is in
  // use.
  j["in_use"] = s.memory_mode() ? "memory" : s.on_vfo_b() ? "VFO B" : "VFO A";
  j["coverage"] = (s.status & flag::HAMGEN) ? "general" : "ham";
  j["channel"] = s.channel;
  j["operating"] = block_json(s.operating());
  j["vfo_a"] = block_json(s.vfo_a);
  j["vfo_b"] = block_json(s.vfo_b);
  j["clarifier"] = block_json(s.clar);
  Json mem = Json::array();
  for (const Block& b : s.mem) mem.push_back(block_json(b));
  j["memories"] = mem;
  j["reply_lengths"] = lengths_ == ReplyLengths::Manual ? "manual" : "full";

  const Counters& c = counters_;
  // Starts as an object because a default Json is null: with no commands seen yet the dump shows
  // {} and not null.
  Json seen = Json::object();
  for (const auto& [name, n] : c.seen) seen[name] = n;
  j["counts"] = Json{{"bytes_received", c.bytes_received},
                     {"commands", c.commands},
                     {"applied", c.applied},
                     {"unknown", c.unknown},
                     {"wrong_echoes", c.wrong_echoes},
                     {"not_acknowledged", c.not_acknowledged},
                     {"stray_acks", c.stray_acks},
                     {"partial_frames", c.partial_frames},
                     {"ignored_bytes", c.ignored_bytes},
                     {"seen", seen}};
  return j.dump(2);
}

}  // namespace rig::sim
