// The channel programming sequence.
#include "datafiles/channel_loader.h"

#include <cmath>
#include <cstdio>

#include "codec/freq_field.h"
#include "link/commands.h"
#include "link/status_record.h"

namespace rig::datafiles {
namespace {

// A field's characters, shown so that none can reach the terminal as a
// control sequence.
std::string shown_field(std::string_view field) {
  std::string out = "\"";
  for (char c : field) out += (c >= 32 && c < 127) ? c : '?';
  return out + "\"";
}

}  // namespace

ChannelOutcome rejected_outcome(const Channel& c) {
  // The same alarm for a field that is no frequency (it would program another
  // one than it is tested as) and for one outside the coverage.
  if (read_freq_field(c.fields.freqstring))
    return {ChannelOutcome::Kind::Rejected, "outside coverage",
            mhz_text(c.freqtune, 0) + " MHz is outside the radio's coverage"};
  return {
      ChannelOutcome::Kind::Rejected, "frequency not digits",
      "frequency field " + shown_field(c.fields.freqstring) + " is not 8 digits in units of 10 Hz"};
}

namespace {

ChannelOutcome failed(const link::CatLink& link, const std::string& command) {
  return {ChannelOutcome::Kind::Failed, command + " failed",
          command + ": " +
              (link.last_failure ? link::describe(*link.last_failure) : "the exchange failed")};
}

// The memory channel number a reply of 8 bytes or more names.
std::optional<int> channel_in_reply(const TRXCGLO& g) {
  if (!link::record::has_field(g.UPDATE, link::record::CHANNEL)) return std::nullopt;
  return link::record::channel_number(g.UPDATE);
}

// The channel's four commands (three without a mode), stopping at the first
// that fails.
ChannelOutcome send_channel(link::CatLink& link, const Channel& c) {
  const TRXCGLO& g = link.port.g;
  if (!link::CATSEND(link, link::select_channel(c.recno))) return failed(link, "channel select");
  // A radio that went through the exchange but stands on another memory
  // would take the write there.
  if (const auto on = channel_in_reply(g); on && *on != c.recno)
    return {ChannelOutcome::Kind::Failed, "radio on memory " + std::to_string(*on),
            "channel select: the radio stands on memory " + std::to_string(*on) + ", not " +
                std::to_string(c.recno)};
  if (!link::CATSEND(link, link::set_frequency(c.freqset))) return failed(link, "frequency set");
  if (c.mode_code && !link::CATSEND(link, link::set_mode(*c.mode_code)))
    return failed(link, "mode set");
  if (!link::CATSEND(link, link::vtom_for_load())) {
    ChannelOutcome o = failed(link, "VFO to memory");
    // Acknowledged, so the radio may well have written it; unconfirmed all
    // the same.
    if (link.last_failure && link.last_failure->kind == link::ExchangeFailure::Kind::NoReply)
      o.why += " (memory " + std::to_string(c.recno) + " may hold it)";
    return o;
  }
  return {};
}

}  // namespace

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

bool MemoryFileLines::any_channel_line() const {
  for (const std::string& l : channels)
    if (is_channel_line(l)) return true;
  return false;
}

MemoryFileLines read_memory_file(TextFile& file) {
  MemoryFileLines m;
  // A DOS end-of-file byte ends the file: the text before it on its line is
  // the last line, and nothing after it is read (as the VFO file's reader).
  bool dos_end = false;
  const auto next_line = [&] {
    if (dos_end) return std::string();
    std::string line = file.read_line(kLineChars);
    if (const auto cut = line.find(kDosEndOfFile); cut != std::string::npos) {
      dos_end = true;
      line.resize(cut);
    }
    return line;
  };
  for (int i = 0; i < kHeaderLines; ++i) next_line();
  for (std::string& l : m.channels) l = next_line();
  m.lines_read = file.lines_read();
  m.overlong_line = file.overlong_line();
  m.read_error = file.read_error();
  return m;
}

LoadCounts load_channels(link::CatLink& link, TextFile& file, FrequencyAlarm& alarm,
                         ChannelObserver& observer) {
  const MemoryFileLines lines = read_memory_file(file);
  return load_channels(link, lines, alarm, observer);
}

LoadCounts load_channels(link::CatLink& link, const MemoryFileLines& lines, FrequencyAlarm& alarm,
                         ChannelObserver& observer, bool vfo_a_sent) {
  TRXCGLO& g = link.port.g;
  LoadCounts counts;
  if (!vfo_a_sent) link::CATSEND(link, link::select_vfo(link::Vfo::A));

  for (int recno = 0; recno < kChannelLines; ++recno) {
    g.TRXCMEMFILEPARAMS.assign(lines.channels[static_cast<std::size_t>(recno)]);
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
      observer.channel_done(c, rejected_outcome(c));
      continue;
    }
    if (!c.mode_code) ++counts.no_mode;
    const ChannelOutcome outcome = send_channel(link, c);
    ++(outcome.programmed() ? counts.programmed : counts.failed);
    observer.channel_done(c, outcome);
  }

  observer.selecting_memory_mode();
  link::CATSEND(link, link::select_vfo(link::Vfo::MEMORY));
  return counts;
}

std::string mhz_text(double mhz, int width) {
  char buf[64];
  // A frequency field of eight digits is below 1000 MHz; a value no field of
  // digits gives (an exponent, "00001E99") is written in exponent form rather
  // than as a hundred digits.
  if (std::fabs(mhz) < 1e6)
    std::snprintf(buf, sizeof buf, "%*.5f", width, mhz);
  else
    std::snprintf(buf, sizeof buf, "%*.5g", width, mhz);
  return buf;
}

}  // namespace rig::datafiles
