// The channel programming sequence both memory loaders send for a memory data
// file: VFO A first; then for each channel line whose frequency the coverage
// test accepts, select the channel (8 status bytes), set the frequency (5),
// select the mode (8) and write the VFO into the channel (86); memory mode
// last (5). What each program shows along the way is its own, through a
// ChannelObserver.
#pragma once

#include <cstdint>
#include <optional>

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

class ChannelObserver {
 public:
  virtual ~ChannelObserver() = default;
  // A channel line has been read and its frequency taken; CHECKFREQ is next.
  virtual void channel_read(const Channel&) {}
  // CHECKFREQ has run; nothing has been sent for the channel yet.
  virtual void channel_checked(const Channel&) {}
  // The last command, memory mode, is about to go out.
  virtual void selecting_memory_mode() {}
};

struct LoadCounts {
  int programmed = 0;  // channels whose commands were sent
  int rejected = 0;    // channels whose frequency CHECKFREQ rejected
  int no_mode = 0;     // programmed without a mode command (unknown letter)
  int skipped = 0;     // lines too short to be channel lines, or missing
};

// Sends the whole sequence for the file, reading it from its first line. The
// lines pass through g.TRXCMEMFILEPARAMS. Failed exchanges are reported by
// the link's reporter and the load goes on; PortLost and StopRequested pass
// through.
LoadCounts load_channels(link::CatLink& link, TextFile& file, FrequencyAlarm& alarm,
                         ChannelObserver& observer);

// The two halves of the above for one channel line: its fields, frequency in
// MHz and mode code; then the field rule and the coverage test, which raise
// the alarm once for a rejected channel, and the BCD bytes.
Channel take_channel(int recno, std::string_view line);
void check_channel(TRXCGLO& g, Channel& c, FrequencyAlarm& alarm);

}  // namespace rig::datafiles
