// A status record from the input (up to 86 bytes) written as the backup a
// load makes before it overwrites the memories, then read back as a load
// reads a memory data file. Checks that the record is refused exactly when
// it is short, its fixed fields are not a CAT-on answer's (the status byte's
// CAT flag clear, a channel number past 9, an operating frequency of 500 MHz
// or more) or a frequency field holds a
// nibble above 9 (an independent reading of each),
// and that otherwise every memory's frequency read
// back, field and frequency-set bytes both, is the record's own, and its mode
// letter the record's mode (none for the codes that name none).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "common/pstring.h"
#include "datafiles/channel_loader.h"
#include "datafiles/memory_backup.h"
#include "datafiles/radio_memories.h"
#include "datafiles/text_file.h"

using namespace rig;

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// The record's frequency fields: operating, clarifier, VFO A and B, memories.
constexpr int kFreqFields[] = {2, 9, 15, 21, 27, 33, 39, 45, 51, 57, 63, 69, 75, 81};

int memory_pos(int n) {
  return 27 + 6 * n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  STRING86 rec;
  for (std::size_t i = 0; i < size && i < STRING86::kMax; ++i)
    rec.push_back(static_cast<char>(data[i]));

  bool digits = rec.length() == STRING86::kMax;
  for (int pos : kFreqFields)
    for (int k = 0; k < 4; ++k) {
      const unsigned b = rec.byte(static_cast<std::size_t>(pos + k));
      digits = digits && (b >> 4) < 10 && (b & 15) < 10;
    }
  // Status byte 1 with CAT on, channel number 8, the operating frequency's
  // first pair under 50 (500 MHz); mode bytes are not judged.
  bool fixed = (rec.byte(1) & 0x80) != 0 && rec.byte(8) < 10 && rec.byte(2) < 0x50;
  const std::string fault = datafiles::record_fault(rec);
  check(fault.empty() == (digits && fixed));
  if (!fault.empty()) return 0;

  std::string text = datafiles::memory_file_text(rec, "the fuzzer", std::tm{});
  datafiles::TextFile file(fmemopen(text.data(), text.size(), "rb"));
  const datafiles::MemoryFileLines lines = datafiles::read_memory_file(file);
  check(!lines.read_error && !lines.overlong_line);
  TRXCGLO g;
  for (int n = 0; n < datafiles::kChannelLines; ++n) {
    const std::string& line = lines.channels[static_cast<std::size_t>(n)];
    check(datafiles::is_channel_line(line));
    const datafiles::Channel c = datafiles::take_channel(n, line);
    // The field is the record's eight digits, most significant pair first.
    std::string want;
    for (int k = 0; k < 4; ++k) {
      char pair[4];
      std::snprintf(pair, sizeof pair, "%02X",
                    rec.byte(static_cast<std::size_t>(memory_pos(n) + k)));
      want += pair;
    }
    check(c.fields.freqstring == want);
    // Tested as a load tests it, the frequency sent is the record's.
    struct Quiet final : FrequencyAlarm {
      void frequency_error() override {}
    } quiet;
    datafiles::Channel tested = c;
    datafiles::check_channel(g, tested, quiet);
    if (!tested.rejected)
      for (int k = 0; k < 4; ++k)
        check(tested.freqset[static_cast<std::size_t>(k)] ==
              rec.byte(static_cast<std::size_t>(memory_pos(n) + 3 - k)));
    // The mode letter gives back the mode; a byte that names none, none.
    const unsigned mode = rec.byte(static_cast<std::size_t>(memory_pos(n) + 5)) & 7u;
    if (mode < 6)
      check(c.mode_code && *c.mode_code == 0x10 + mode);
    else
      check(!c.mode_code);
  }
  return 0;
}
