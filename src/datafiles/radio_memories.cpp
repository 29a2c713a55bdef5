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

bool is_bcd(std::uint8_t b) {
  return (b >> 4) <= 9 && (b & 0x0F) <= 9;
}

}  // namespace

std::string record_fault(const STRING86& rec) {
  if (rec.length() != STRING86::kMax)
    return "the radio's answer to CAT on held " + std::to_string(rec.length()) + " of 86 bytes";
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
  }
  return {};
}

void RadioMemories::take_cat_on(const TRXCGLO& g) {
  record_ = g.UPDATE;
  confirmed_ = false;
  if (g.INST != CATON || !g.LASTOK)
    why_ = "the radio did not answer CAT on as it should";
  else if (g.UNREAD > 0)
    why_ = "the radio sent " + std::to_string(g.UNREAD) + " bytes more than its answer to CAT on";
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
