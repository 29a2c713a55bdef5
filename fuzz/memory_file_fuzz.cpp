// A memory data file from the input, loaded as both programs load it: read
// line by line, each channel line cut into its fields and tested, and the
// channel programming sequence sent to the radio simulator on virtual time.
// Checks that only what the format reads is read (no line kept past 76
// characters), that a rejected frequency sends nothing for its channel, and
// that every frequency sent is the one the coverage test passed, spelt by
// the field's own digits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "codec/bandplan.h"
#include "codec/freq_field.h"
#include "codec/freq_forms.h"
#include "common/cat_frames.h"
#include "datafiles/channel_loader.h"
#include "datafiles/memory_file.h"
#include "datafiles/text_file.h"
#include "link/commands.h"
#include "platform/memory_wire.h"
#include "platform/virtual_scheduler.h"
#include "sim/radio_sim.h"

using namespace rig;

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

struct Quiet final : link::ExchangeReporter, FrequencyAlarm {
  void exchange_failed(const TRXCGLO&, const link::ExchangeFailure&) override {}
  void frequency_error() override {}
};

struct Seen final : datafiles::ChannelObserver {
  std::map<int, datafiles::Channel> checked;
  void channel_checked(const datafiles::Channel& c) override {
    check(c.fields.freqstring.size() <= 8 && c.fields.desc.size() <= 50);
    check(checked.emplace(c.recno, c).second);
  }
};

// The commands the program sent, acknowledgements left out.
std::vector<std::vector<std::uint8_t>> commands(const std::vector<std::uint8_t>& sent) {
  std::vector<std::vector<std::uint8_t>> out;
  const std::vector<std::uint8_t> ack{0, 0, 0, 0, 0x0B};
  for (std::size_t i = 0; i + 5 <= sent.size(); i += 5) {
    std::vector<std::uint8_t> f(sent.begin() + i, sent.begin() + i + 5);
    if (f != ack) out.push_back(f);
  }
  return out;
}

std::vector<std::uint8_t> frame(const link::CatCommand& c) {
  std::vector<std::uint8_t> f;
  for (std::size_t i = 1; i <= 5; ++i) f.push_back(c.frame.byte(i));
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<char> content(data, data + size);
  std::FILE* f = fmemopen(content.empty() ? nullptr : content.data(), content.size(), "rb");
  if (!f) return 0;
  datafiles::TextFile file(f);

  platform::VirtualScheduler sched;
  platform::MemoryWire wire(sched);
  sim::RadioSim radio(sched, [&wire](std::uint8_t b) { wire.deliver(b); });
  wire.set_peer([&radio](std::uint8_t b) { radio.receive(b); });
  auto g = std::make_unique<TRXCGLO>();
  g->station = Station{};
  Quiet quiet;
  link::CatLink cat{{*g, wire, sched}, quiet};
  link::OpenPort open(cat.port);
  Seen seen;

  const datafiles::LoadCounts counts = datafiles::load_channels(cat, file, quiet, seen);
  check(counts.programmed + counts.rejected + counts.failed + counts.skipped ==
        datafiles::kChannelLines);
  check(counts.failed == 0);  // a radio on a clean line takes every command
  check(g->TRXCMEMFILEPARAMS.length() <= datafiles::kLineChars);
  check(file.lines_read() <= datafiles::kHeaderLines + datafiles::kChannelLines);

  const auto cmds = commands(wire.sent());
  check(!cmds.empty() && cmds.front() == frame(link::select_vfo(link::Vfo::A)));
  check(cmds.back() == frame(link::select_vfo(link::Vfo::MEMORY)));
  // Between them, four commands (three without a mode) per channel sent.
  std::size_t at = 1;
  for (const auto& [recno, c] : seen.checked) {
    if (c.rejected) {
      // Nothing at all for it: the next command is the next channel's, or
      // memory mode.
      check(at < cmds.size() && cmds[at] != frame(link::select_channel(recno)));
      continue;
    }
    check(at + 3 < cmds.size());
    check(cmds[at++] == frame(link::select_channel(recno)));
    const auto& set = cmds[at++];
    check(set[4] == 0x08);
    const std::uint32_t units = decode_freqset(std::span<const std::uint8_t, 4>(set.data(), 4));
    // Sent as tested: the field's digits, the value CHECKFREQ passed.
    const auto field = read_freq_field(c.fields.freqstring);
    check(field && field->units10hz == units && field->mhz == c.freqtune);
    auto scratch = std::make_unique<TRXCGLO>();
    scratch->station = g->station;
    Quiet none;
    CHECKFREQ(*scratch, c.freqtune, none);
    check(!scratch->FREQERRORFLAG);
    if (c.mode_code) check(cmds[at++] == frame(link::set_mode(*c.mode_code)));
    check(cmds[at++] == frame(link::vtom_for_load()));
  }
  check(at == cmds.size() - 1);
  return 0;
}
