/*
 * Turns a status record and the station's facts into the values or lines of a reply. Each get
 * decodes the flag, byte or block it needs, passes it through the small text helpers and wraps it
 * with values(). Gets about the transmit side first ask transmit_vfo which VFO's block to read. A
 * mode byte that names no mode is an error for the plain mode gets, but a placeholder in the two
 * info answers, which have other things to report.
 */
#include "rigctl/answers.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>

#include "codec/ctcss.h"
#include "link/status_record.h"
#include "rigctl/radio_terms.h"
#include "rigctl/state_dump.h"

namespace rig::rigctl {

namespace {

namespace rec = link::record;

Outcome values(std::vector<Value> v) {
  return Outcome{err::OK, std::move(v), {}};
}

// The record counts in units of 10 Hz: 1402500 becomes "14025000". Widening before the
// multiplication keeps large values from wrapping at 32 bits.
std::string hz_text(std::uint32_t units) {
  return std::to_string(static_cast<std::uint64_t>(units) * 10);
}

// A block's mode by name and its passband; none for a code that names no
// mode.
struct ModeText {
  std::string name;
  std::string passband;
};
// The caller decides what an unnamed mode means, so nothing is substituted here.
std::optional<ModeText> mode_text(std::uint8_t mode_byte) {
  const rec::Mode m = rec::mode_of(mode_byte);
  if (!rec::names_a_mode(m)) return std::nullopt;
  return ModeText{std::string(mode_name(m)), std::to_string(normal_passband(m))};
}

std::string bit(bool b) {
  return b ? "1" : "0";
}

bool split_on(const STRING86& r) {
  return rec::flag_set(r, rec::flag::SPLIT);
}

}  // namespace

Outcome get_freq(const Facts& f) {
  return values({{"Frequency", hz_text(rec::operating(f.record).freq)}});
}

Outcome get_mode(const Facts& f) {
  const auto m = mode_text(f.record.byte(rec::OPMODE));
  if (!m) return {err::PROTOCOL, {}, {}};
  return values({{"Mode", m->name}, {"Passband", m->passband}});
}

Outcome get_vfo(const Facts& f) {
  return values({{"VFO", std::string(vfo_name(vfo_in_use(f.record)))}});
}

Outcome get_split_vfo(const Facts& f) {
  return values({{"Split", bit(split_on(f.record))},
                 {"TX VFO", std::string(vfo_name(transmit_vfo(f.record)))}});
}

// Reads the transmit VFO's stored block, not the operating one, which may belong to the other VFO
// or to a memory channel.
Outcome get_split_freq(const Facts& f) {
  const rec::Block b = rec::block_at(f.record, block_position(transmit_vfo(f.record)));
  return values({{"TX Frequency", hz_text(b.freq)}});
}

Outcome get_split_mode(const Facts& f) {
  const rec::Block b = rec::block_at(f.record, block_position(transmit_vfo(f.record)));
  const auto m = mode_text(b.mode);
  if (!m) return {err::PROTOCOL, {}, {}};
  return values({{"TX Mode", m->name}, {"TX Passband", m->passband}});
}

// One unnamed mode fails the whole answer, frequency included.
Outcome get_split_freq_mode(const Facts& f) {
  const rec::Block b = rec::block_at(f.record, block_position(transmit_vfo(f.record)));
  const auto m = mode_text(b.mode);
  if (!m) return {err::PROTOCOL, {}, {}};
  return values(
      {{"TX Frequency", hz_text(b.freq)}, {"TX Mode", m->name}, {"TX Passband", m->passband}});
}

Outcome get_ptt(const Facts& f) {
  // The line this program keys, or the radio's own word (its microphone).
  const bool radio_says = f.record_ptt && rec::flag_set(f.record, rec::flag::PTT);
  return values({{"PTT", bit(f.keyed || radio_says)}});
}

Outcome get_ctcss_tone(const Facts& f) {
  // 0 is Hamlib's "no tone", for a code outside the table.
  const double hz = ctcss_hz(f.record.byte(rec::OPTONE));
  // The protocol's unit is a tenth of a hertz, so 131.8 becomes "1318". Rounding matters because
  // the product may fall just below the whole number and truncation would then give 1317.
  return values({{"CTCSS Tone", std::to_string(std::lround(hz * 10))}});
}

// Without an argument, or with one that read_vfo accepts but leaves vfo empty for, the operating
// block is reported. An argument it does not accept gives INVALID.
Outcome get_vfo_info(const Facts& f) {
  std::optional<link::Vfo> vfo;
  if (!f.request.args.empty() && !read_vfo(f.request.args[0], vfo, false))
    return {err::INVALID, {}, {}};
  const rec::Block b =
      vfo ? rec::block_at(f.record, block_position(*vfo)) : rec::operating(f.record);
  const auto m = mode_text(b.mode);
  return values({{"Freq", hz_text(b.freq)},
                 {"Mode", m ? m->name : "None"},
                 {"Width", m ? m->passband : "0"},
                 {"Split", bit(split_on(f.record))},
                 {"SatMode", "0"}});
}

Outcome get_rig_info(const Facts& f) {
  const STRING86& r = f.record;
  const link::Vfo in_use = vfo_in_use(r);
  // With split off, the VFO in use is also marked as the transmitting one, so RX=1 and TX=1 stand
  // on the same line.
  const link::Vfo tx = split_on(r) ? transmit_vfo(r) : in_use;
  std::string text;
  for (const link::Vfo v : {link::Vfo::A, link::Vfo::B}) {
    const rec::Block b = rec::block_at(r, block_position(v));
    const auto m = mode_text(b.mode);
    text += "VFO=" + std::string(vfo_name(v)) + " Freq=" + hz_text(b.freq) +
            " Mode=" + (m ? m->name : "None") + " Width=" + (m ? m->passband : "0") +
            " RX=" + bit(in_use == v) + " TX=" + bit(tx == v) + "\n";
  }
  text += "Split=" + bit(split_on(r)) + " SatMode=0\n";
  text += "Rig=FT-767GX\nApp=rigdesk\n";
  // The layout's own version, which Hamlib's readers go by.
  text += "Version=20210506 1.0.0\n";
  char crc[32];
  // The CRC must be taken while text still holds its newlines, since they are part of what it
  // covers. "CRC=0x" and eight digits fit easily in the buffer.
  std::snprintf(crc, sizeof crc, "CRC=0x%08x", static_cast<unsigned>(rig_info_crc(text)));
  Outcome o;
  // Each line must end in a newline: for one without, nl would be npos, nl + 1 would wrap to 0 and
  // the loop would start over without end.
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t nl = text.find('\n', from);
    o.lines.push_back(text.substr(from, nl - from));
    from = nl + 1;
  }
  o.lines.emplace_back(crc);
  o.lines.emplace_back();  // rigctld ends the text with an empty line
  return o;
}

std::uint32_t rig_info_crc(std::string_view text) {
  return static_cast<std::uint32_t>(
      ::crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

// The dump goes out as plain lines, so the list of named values stays empty.
Outcome dump_state(const Facts& f) {
  return Outcome{err::OK, {}, state_dump(f.station, f.ptt_line)};
}

Outcome chk_vfo(const Facts&) {
  return values({{"ChkVFO", "0"}});  // no VFO argument in front of each command
}

Outcome get_powerstat(const Facts& f) {
  // On only once the radio has said so by answering: before its first
  // record, a radio switched off looks the same as one not yet asked.
  if (f.record.length() == 0) return {err::TIMEOUT, {}, {}};
  return values({{"Power Status", "1"}});
}

Outcome get_info(const Facts&) {
  return values({{"Info", std::string("Yaesu FT-767GX (rigdesk ") + RIG_VERSION + ")"}});
}

Outcome get_lock_mode(const Facts&) {
  return values({{"Locked", "0"}});
}

Outcome quit(const Facts&) {
  return {};
}

}  // namespace rig::rigctl
