// Verifying the record the memories are read from.
#include "datafiles/radio_memories.h"

#include <array>

#include "codec/freq_forms.h"
#include "common/cat_frames.h"
#include "link/status_record.h"

namespace rig::datafiles {
namespace {

namespace record = link::record;

struct FreqField {
  int pos;
  std::string name;
};

std::array<FreqField, 14> frequency_fields() {
  std::array<FreqField, 14> f{{{record::OPFREQ, "the operating frequency"},
                               {record::CLAR, "the clarifier's frequency"},
                               {record::VFOA, "VFO A's frequency"},
                               {record::VFOB, "VFO B's frequency"}}};
  for (int n = 0; n < record::kChannels; ++n)
    f[static_cast<std::size_t>(4 + n)] = {record::mem_block(n),
                                          "memory " + std::to_string(n) + "'s frequency"};
  return f;
}

// The first BCD pair of 500 MHz (units of 10 Hz: 50 00 00 00).
constexpr std::uint8_t kTopPair = 0x50;

bool is_bcd(std::uint8_t b) {
  return (b >> 4) <= 9 && (b & 0x0F) <= 9;
}

}  // namespace

// A record one or more places out of step (a byte lost or one too many on
// the line, the count still right) shows first in its fixed fields: the
// status byte the CAT-on answer must carry, the channel number, and where
// the status byte lands when the record is a place out the other way; the
// frequencies' digits come last. Mode bytes are not judged: 6 and 7 are
// modes the radio may report (they show as none), so a lone one is no sign
// of a record out of step.
std::string record_fault(const STRING86& rec) {
  if (rec.length() != STRING86::kMax)
    return "the radio's answer to CAT on held " + std::to_string(rec.length()) + " of 86 bytes";
  const std::string out_of_step = " in the radio's answer to CAT on: it is out of step";
  if (!record::flag_set(rec, record::flag::CATS))
    return "the status byte (" + hex_pair(record::status_byte(rec)) + ") says CAT is off" +
           out_of_step;
  if (record::channel_number(rec) >= record::kChannels)
    return "the memory channel number is " + hex_pair(record::channel_number(rec)) +
           ", not 0 to 9," + out_of_step;
  for (const FreqField& f : frequency_fields()) {
    std::string bytes;
    bool bcd = true;
    for (int k = 0; k < 4; ++k) {
      const std::uint8_t b = rec.byte(static_cast<std::size_t>(f.pos + k));
      bcd = bcd && is_bcd(b);
      bytes += (k ? " " : "") + hex_pair(b);
    }
    if (!bcd)
      return f.name + " in the radio's answer to CAT on is not decimal digits (" + bytes + ")";
    // The radio is never tuned to 500 MHz or more: there, a status byte (its
    // CAT flag set) is read as the first pair, a record a place out the
    // other way. Memories are not judged so: what one holds is only stored.
    if (f.pos == record::OPFREQ && rec.byte(static_cast<std::size_t>(f.pos)) >= kTopPair)
      return f.name + " (" + bytes + ") is past any band the radio has" + out_of_step;
  }
  return {};
}

void RadioMemories::take_cat_on(const TRXCGLO& g) {
  record_ = g.UPDATE;
  confirmed_ = false;
  if (g.INST != CATON || !g.LASTOK)
    why_ = "the radio did not answer CAT on as it should";
  else if (g.UNREAD > 0)
    why_ = "the radio sent " + std::to_string(g.UNREAD) + (g.UNREAD == 1 ? " byte" : " bytes") +
           " more than its answer to CAT on";
  else
    why_ = record_fault(record_);
}

void RadioMemories::confirm(bool next_exchange_went_through) {
  if (!why_.empty()) return;
  if (next_exchange_went_through)
    confirmed_ = true;
  else
    why_ = "the exchange after CAT on failed, so its answer may not have ended where it should";
}

}  // namespace rig::datafiles
