// The channel programming sequence.
#include "datafiles/channel_loader.h"

#include "codec/freq_field.h"
#include "link/commands.h"

namespace rig::datafiles {

Channel take_channel(int recno, std::string_view line) {
  Channel c;
  c.recno = recno;
  c.fields = take_fields(line);
  c.freqtune = field_mhz(c.fields.freqstring);
  c.mode_code = link::mode_code(c.fields.mode);
  return c;
}

void check_channel(TRXCGLO& g, Channel& c, FrequencyAlarm& alarm) {
  // A field whose characters would program another frequency than the one
  // tested is no frequency: the same alarm, and nothing is sent.
  const auto field = read_freq_field(c.fields.freqstring);
  if (!field) {
    FREQENTRYERROR(g, alarm);
    c.rejected = true;
    return;
  }
  CHECKFREQ(g, c.freqtune, alarm);
  c.rejected = g.FREQERRORFLAG;
  c.freqset = field->freqset;
}

LoadCounts load_channels(link::CatLink& link, TextFile& file, FrequencyAlarm& alarm,
                         ChannelObserver& observer) {
  TRXCGLO& g = link.port.g;
  LoadCounts counts;
  link::CATSEND(link, link::select_vfo(link::Vfo::A));
  for (int i = 0; i < kHeaderLines; ++i) file.read_line(g.TRXCMEMFILEPARAMS);

  for (int recno = 0; recno < kChannelLines; ++recno) {
    file.read_line(g.TRXCMEMFILEPARAMS);
    const std::string_view line = g.TRXCMEMFILEPARAMS.view();
    if (!is_channel_line(line)) {
      ++counts.skipped;
      continue;
    }
    Channel c = take_channel(recno, line);
    observer.channel_read(c);
    check_channel(g, c, alarm);
    observer.channel_checked(c);
    if (c.rejected) {
      ++counts.rejected;
      continue;
    }
    link::CATSEND(link, link::select_channel(recno));
    link::CATSEND(link, link::set_frequency(c.freqset));
    if (c.mode_code)
      link::CATSEND(link, link::set_mode(*c.mode_code));
    else
      ++counts.no_mode;
    link::CATSEND(link, link::vtom_for_load());
    ++counts.programmed;
  }

  observer.selecting_memory_mode();
  link::CATSEND(link, link::select_vfo(link::Vfo::MEMORY));
  return counts;
}

}  // namespace rig::datafiles
