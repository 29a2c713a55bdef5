// Saving the radio's memories as a memory data file.
#include "datafiles/memory_backup.h"

#include <cstdio>

#include "codec/ctcss.h"
#include "link/status_record.h"

namespace rig::datafiles {
namespace {

namespace record = link::record;

char mode_letter(std::uint8_t mode_byte) {
  static constexpr char kLetters[] = "LUCAFK";
  // Mode values 6 and 7 can occur and have no letter; the bound keeps them from indexing past the
  // six letters.
  const auto m = static_cast<std::uint8_t>(record::mode_of(mode_byte));
  return m < 6 ? kLetters[m] : '?';
}

std::string shown_mhz(std::uint32_t units) {
  const double mhz = units / 100000.0;
  char buf[32];
  // Both formats fill the seven columns 15-21: 1425000 units give "14.2500", 14550000 give
  // "145.500". The last digits may be rounded away, so the description repeats the frequency with
  // five decimals.
  std::snprintf(buf, sizeof buf, mhz >= 100 ? "%7.3f" : "%7.4f", mhz);
  return buf;
}

std::string channel_line(int n, const record::Block& b) {
  char field[16], tone[8];
  // The remainder holds the field to eight digits and the cap below holds the tone to two, since a
  // wider field would shift every column after it.
  std::snprintf(field, sizeof field, "%08u", static_cast<unsigned>(b.freq % 100000000u));
  std::snprintf(tone, sizeof tone, "%02u", b.tone < 100 ? static_cast<unsigned>(b.tone) : 99u);
  std::string desc = "memory " + std::to_string(n);
  char extra[64];
  std::snprintf(extra, sizeof extra, ", %.5f MHz", b.freq / 100000.0);
  desc += extra;
  if (const double hz = ctcss_hz(b.tone); hz > 0) {
    std::snprintf(extra, sizeof extra, ", tone %.1f Hz", hz);
    desc += extra;
  }
  // The letter alone would lose the byte, so the description keeps it in hex.
  if (mode_letter(b.mode) == '?') {
    std::snprintf(extra, sizeof extra, ", mode byte %02X names no mode", b.mode);
    desc += extra;
  }
  // Widths 8+1+2+1+1+1+7+3 make 24, so the description starts at column 25, where take_fields()
  // reads it.
  return std::string(field) + " " + tone + " " + mode_letter(b.mode) + " " + shown_mhz(b.freq) +
         "   " + desc;
}

}  // namespace

std::tm system_local_time() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

std::string memory_file_text(const STRING86& rec, std::string_view origin, const std::tm& when) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &when);
  const std::string header[] = {
      "FT-767GX memory data file: the radio's ten memories as they were",
      "Saved by " + std::string(origin) + ", " + stamp + ".",
      "To put them back, copy this file as TRXCxyz.MEM (xyz: up to three",
      "letters or digits) and run memfill xyz. Tones are listed, not sent.",
      "",
      "Lines 10-19: memory channels 0-9. Columns 1-8 frequency in 10 Hz units,",
      "10-11 tone code (listed only), 13 mode (L U C A F K), 15-21 MHz as shown,",
      "25-74 description. A line of 26 characters or fewer leaves its channel.",
      "FREQ---- TN M MHZ-----   DESCRIPTION",
  };
  std::string text;
  for (const std::string& h : header) text += h + "\r\n";
  for (int n = 0; n < record::kChannels; ++n)
    text += channel_line(n, record::memory_channel(rec, n)) + "\r\n";
  return text;
}

std::string backup_name(const std::tm& when, int attempt) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &when);
  std::string name = std::string("TRXC-") + stamp;
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name + ".MEM";
}

Written write_backup(const std::filesystem::path& dir, const std::tm& when, std::string_view text) {
  // A folder failure leaves exists false, so it isn't mistaken for a taken name.
  if (std::string err = make_folders(dir); !err.empty()) return {dir, err};
  for (int attempt = 1;; ++attempt) {
    // Only a taken name is tried again, with suffixes -2 to -100; any other error returns at once,
    // and so does the hundredth clash.
    Written w = write_file(dir / backup_name(when, attempt), text, Replace::No);
    if (!w.exists || attempt >= 100) return w;
  }
}

}  // namespace rig::datafiles
