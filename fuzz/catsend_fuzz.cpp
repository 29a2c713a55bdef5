// CATSEND against a radio whose every byte and its timing come from the
// input: the first byte picks the command, then each pair is a delay (in
// half milliseconds after the previous byte) and a byte the line delivers,
// whatever the program sends. Checks what must hold however the line
// behaves: the command goes out, the acknowledgement only after a true echo;
// a success leaves in UPDATE the reply as it came, reversed, of 1 to N bytes;
// a failure leaves UPDATE as it was; the clock flag comes back; the exchange
// ends within its pauses and the late-byte grace.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "common/cat_frames.h"
#include "link/commands.h"
#include "link/exchange.h"
#include "platform/memory_wire.h"
#include "platform/virtual_scheduler.h"

using namespace rig;

namespace {

struct Quiet final : link::ExchangeReporter {
  int failures = 0;
  void exchange_failed(const TRXCGLO&, const link::ExchangeFailure&) override { ++failures; }
};

void check(bool ok) {
  if (!ok) std::abort();
}

const link::CatCommand& command_for(std::uint8_t pick) {
  static const link::CatCommand kCommands[] = {
      link::cmd::CATON,      link::cmd::CATOFF,       link::cmd::CHECK,
      link::cmd::UP10HZ,     link::cmd::ACLR,         link::cmd::SWAP,
      link::vtom_for_load(), link::select_channel(3), link::set_mode(0x11),
  };
  return kCommands[pick % (sizeof kCommands / sizeof kCommands[0])];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const link::CatCommand& command = command_for(data[0]);

  platform::VirtualScheduler sched;
  platform::MemoryWire wire(sched);
  auto g = std::make_unique<TRXCGLO>();
  Quiet reports;
  link::CatLink cat{{*g, wire, sched}, reports};
  link::OpenPort open(cat.port);

  // A record from an earlier exchange, to see whether a failure keeps it.
  STRING86 before;
  for (int i = 0; i < 86; ++i) before.push_back(static_cast<char>(0xA0 + i % 32));
  g->UPDATE = before;

  platform::Duration at{0};
  // Within one ring's worth, so that the reads see every byte delivered.
  size = std::min<std::size_t>(size, 1 + 2 * 400);
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    at += platform::Duration{500 * static_cast<std::int64_t>(data[i])};
    const std::uint8_t b = data[i + 1];
    sched.call_at(platform::Instant{at}, [&wire, b] { wire.deliver(b); });
  }

  const bool ok = link::CATSEND(cat, command);

  const std::vector<std::uint8_t> sent = wire.sent();
  const int n = command.reply;
  check(g->CLOCKFLAG);
  check(sent.size() == 5 || sent.size() == 10);
  for (std::size_t i = 0; i < 5; ++i) check(sent[i] == command.frame.byte(i + 1));
  if (sent.size() == 10) {
    for (std::size_t i = 0; i < 5; ++i) check(sent[5 + i] == ACKSTRING.byte(i + 1));
    // Acknowledged only after the command's own five bytes came back.
    check(link::echo_string(*g) == command.frame);
  }
  // The wait for a quiet line before CAT on; command, echo pause, grace and
  // a quiet gap for each echo byte that came late; acknowledgement, reply
  // pause, grace and a quiet gap for each late reply byte.
  const auto gap = link::kAdapterQuietGap;
  const auto budget = (command.drain_first ? link::kDrainLimit : platform::Duration{0}) +
                      platform::ms(5 * 10 + 15 * 3) + link::kLateByteGrace + 5 * gap +
                      platform::ms(5 * 10 + 3 * n) + link::kLateByteGrace + n * gap;
  check(sched.now() <= platform::Instant{budget});
  // What came before the command went out was drained (CAT on) or is the
  // echo's; the exchange's bytes are those from then on.
  std::vector<std::uint8_t> after;
  bool sending = !command.drain_first;
  for (const auto& b : wire.log()) {
    sending = sending || b.to_radio;
    if (!b.to_radio && sending) after.push_back(b.byte);
  }

  if (ok) {
    check(reports.failures == 0);
    check(sent.size() == 10);
    const std::size_t k = g->UPDATE.length();
    check(k >= 1 && k <= static_cast<std::size_t>(n));
    // The reply is the k bytes after the echo, in the order they came.
    check(after.size() >= 5 + k);
    for (std::size_t i = 0; i < k; ++i) check(g->UPDATE.byte(k - i) == after[5 + i]);
    // Past the reply, the record keeps what it held.
    for (std::size_t i = k + 1; i <= 86; ++i) check(g->UPDATE.byte(i) == before.byte(i));
  } else {
    check(reports.failures == 1);
    check(g->UPDATE.length() == before.length());
    for (std::size_t i = 1; i <= 86; ++i) check(g->UPDATE.byte(i) == before.byte(i));
    // The ring is flushed after a failure.
    check(g->LASTREAD == 0 && g->LASTSAVED == 0);
  }
  return 0;
}
