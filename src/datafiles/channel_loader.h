// The channel programming sequence both memory loaders send for a memory data
// file: VFO A first; then for each channel line whose frequency the coverage
// test accepts, select the channel (8 status bytes), set the frequency (5),
// select the mode (8) and write the VFO into the channel (86); memory mode
// last (5). What each program shows along the way is its own, through a
// ChannelObserver.
//
// A channel's commands stop at the first that fails: written after a channel
// select the radio did not take, the VFO would overwrite whichever memory was
// selected before (the channel just loaded), and after a frequency or mode
// it did not take, the channel would get the last channel's. So a channel is
// programmed only when every one of its commands went through, and one that
// is not keeps what it held.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "codec/bandplan.h"
#include "codec/freq_forms.h"
#include "datafiles/memory_file.h"
#include "datafiles/text_file.h"
#include "link/exchange.h"

namespace rig::datafiles {

struct Channel {
  int recno = 0;  // 0 to 9
  ChannelFields fields;
  double freqtune = 0;  // MHz
  FreqBytes freqset{};  // the frequency-set parameters, least significant pair first
  // The mode-select code; none for a letter other than L U C A F K (upper
  // case), in which case the channel is programmed without a mode command
  // and keeps the mode the VFO has.
  std::optional<std::uint8_t> mode_code;
  // Outside the coverage, or a frequency field that is not leading blanks
  // and digits (codec/freq_field.h): nothing is sent for it.
  bool rejected = false;
};

// What became of a channel line.
struct ChannelOutcome {
  enum class Kind { Programmed, Rejected, Failed };
  Kind kind = Kind::Programmed;
  // Why it was not programmed, in a few words for a listing's row
  // ("outside coverage", "channel select failed") and in full for a line of
  // its own ("60.00000 MHz is outside the radio's coverage", "channel
  // select: Bad echo from radio"); both "" when programmed.
  std::string brief;
  std::string why;
  bool programmed() const { return kind == Kind::Programmed; }
};

class ChannelObserver {
 public:
  virtual ~ChannelObserver() = default;
  // A channel line has been read and its frequency taken; CHECKFREQ is next.
  virtual void channel_read(const Channel&) {}
  // CHECKFREQ has run; nothing has been sent for the channel yet.
  virtual void channel_checked(const Channel&) {}
  // The channel's commands are over (none for a rejected one).
  virtual void channel_done(const Channel&, const ChannelOutcome&) {}
  // The last command, memory mode, is about to go out.
  virtual void selecting_memory_mode() {}
};

struct LoadCounts {
  int programmed = 0;  // channels whose commands all went through
  int rejected = 0;    // channels whose frequency CHECKFREQ rejected
  int failed = 0;      // channels left out because one of their commands failed
  int no_mode = 0;     // sent without a mode command (unknown letter)
  int skipped = 0;     // lines too short to be channel lines, or missing
};

// The lines of a memory data file a load reads (the nine header lines are
// read and dropped), read whole before anything is sent, with how the
// reading ended. A DOS end-of-file byte ends the file where it stands.
struct MemoryFileLines {
  std::array<std::string, kChannelLines> channels;  // "" for a line the file did not give
  int lines_read = 0;
  int overlong_line = 0;  // TextFile::overlong_line()
  std::error_code read_error;
  bool any_channel_line() const;
};
MemoryFileLines read_memory_file(TextFile& file);

// Sends the whole sequence for the file's lines (VFO A left out when the
// caller has selected it); each channel line passes through
// g.TRXCMEMFILEPARAMS. Failed exchanges are reported by the link's reporter
// and the load goes on with the next channel; PortLost and StopRequested
// pass through.
LoadCounts load_channels(link::CatLink& link, const MemoryFileLines& lines, FrequencyAlarm& alarm,
                         ChannelObserver& observer, bool vfo_a_sent = false);
// The same, reading the file first.
LoadCounts load_channels(link::CatLink& link, TextFile& file, FrequencyAlarm& alarm,
                         ChannelObserver& observer);

// The two halves of the above for one channel line: its fields, frequency in
// MHz and mode code; then the field rule and the coverage test, which raise
// the alarm once for a rejected channel, and the BCD bytes.
Channel take_channel(int recno, std::string_view line);
void check_channel(TRXCGLO& g, Channel& c, FrequencyAlarm& alarm);

// Why a channel CHECKFREQ rejects is not loaded (from its fields alone).
ChannelOutcome rejected_outcome(const Channel& c);

// A frequency in MHz at least `width` wide with 5 decimals; one of a million
// MHz or more (a value no frequency field of digits gives) in exponent form.
std::string mhz_text(double mhz, int width);

}  // namespace rig::datafiles
