// The CAT exchange, FIFO and the hex text of the error screen.
#include "link/exchange.h"

#include <algorithm>
#include <optional>

#include "codec/freq_forms.h"
#include "common/cat_frames.h"
#include "common/messages.h"

namespace rig::link {
namespace {

// Sets CLOCKFLAG again however the exchange ends, a thrown PortLost or a
// stop request included.
class ClockHold {
 public:
  ClockHold(TRXCGLO& g, bool active) : g_(g), active_(active) {
    if (active_) g_.CLOCKFLAG = false;
  }
  ~ClockHold() {
    if (active_) g_.CLOCKFLAG = true;
  }
  ClockHold(const ClockHold&) = delete;
  ClockHold& operator=(const ClockHold&) = delete;

 private:
  TRXCGLO& g_;
  bool active_;
};

int arrived_bytes(const LinkStatusBlock& g) {
  return std::max(g.UNREAD, std::int32_t{0});
}

// Waits up to `limit` for more than `seen` bytes (or `wanted` in all); the
// whole limit passes when none come, on virtual time too, where a wait with
// nothing left to happen returns at once. Returns whether more came.
bool await_more(const Port& p, int seen, int wanted, platform::Duration limit) {
  const platform::Instant until = p.sched.now() + limit;
  const bool more = p.sched.wait_until(
      [&] {
        const int now = arrived_bytes(p.g);
        return now > seen || now >= wanted || p.line.lost();
      },
      limit);
  check_line(p);
  if (!more && p.sched.now() < until) p.sched.pause(until - p.sched.now());
  check_line(p);
  return arrived_bytes(p.g) > seen;
}

// The bytes of an echo or reply that have arrived: all `wanted` at once when
// they are in by the end of the pause; otherwise, a first missing byte waited
// for up to kLateByteGrace, then each further one until the line has been
// quiet (see kQuietGap). Ends after at most one quiet gap per missing byte.
int await_count(const Port& p, int wanted, int documented_short) {
  if (arrived_bytes(p.g) >= wanted) return arrived_bytes(p.g);
  if (arrived_bytes(p.g) == 0 && !await_more(p, 0, wanted, kLateByteGrace)) return 0;
  // The time between bytes that came late, once two waits have shown it.
  platform::Duration gap{0};
  platform::Instant since = p.sched.now();
  while (arrived_bytes(p.g) < wanted) {
    const int seen = arrived_bytes(p.g);
    platform::Duration quiet = kAdapterQuietGap;
    platform::Instant quiet_from = p.sched.now();
    if (seen == documented_short) {
      quiet = std::clamp(2 * gap, kQuietGap, kAdapterQuietGap);
      // The documented answer counts its quiet from its last byte: one that
      // was in well before the pause's end has had it and costs nothing
      // more. Other counts wait from now, for a line that may have stalled.
      quiet_from = p.g.RECEIVED_AT;
    }
    const platform::Instant quiet_at = quiet_from + quiet;
    if (p.sched.now() >= quiet_at) break;
    if (!await_more(p, seen, wanted, quiet_at - p.sched.now())) break;
    const platform::Instant now = p.sched.now();
    gap = (now - since) / std::max(arrived_bytes(p.g) - seen, 1);
    since = now;
  }
  return arrived_bytes(p.g);
}

void fail(CatLink& link, ExchangeFailure f) {
  TRXCGLO& g = link.port.g;
  link.reporter.exchange_failed(g, f);
  FLUSHBUFFER(g);
  link.reporter.after_flush();
}

}  // namespace

std::string describe(const ExchangeFailure& f) {
  using K = ExchangeFailure::Kind;
  const std::string counts =
      " (" + std::to_string(f.arrived) + " of " + std::to_string(f.expected) + " bytes)";
  switch (f.kind) {
    case K::WrongEcho:
      return std::string(msg::BAD_ECHO);
    case K::NoAnswer:
      return "No answer from radio";
    case K::ShortEcho:
      return "Short echo from radio" + counts;
    case K::NoReply:
      return "No reply from radio after the acknowledgement";
  }
  return "Bad exchange with radio";
}

namespace {

// The exchange on the line: command, echo, acknowledgement, reply. Returns
// what went wrong, if anything; reports nothing itself.
std::optional<ExchangeFailure> on_the_line(CatLink& link, const CatCommand& command, int n) {
  const STRING5& param = command.frame;
  using K = ExchangeFailure::Kind;
  TRXCGLO& g = link.port.g;
  g.INST = param;
  SENDSTRING(link.port, param.view(), kEchoWait);

  const int echo_arrived = await_count(link.port, kEchoLength, 0);
  for (auto& e : g.ECHO) e = INCHAR(g);
  if (echo_arrived < kEchoLength)
    return ExchangeFailure{echo_arrived == 0 ? K::NoAnswer : K::ShortEcho, kEchoLength,
                           echo_arrived};
  if (echo_string(g) != g.INST) return ExchangeFailure{K::WrongEcho, kEchoLength, kEchoLength};

  SENDSTRING(link.port, ACKSTRING.view(), n);
  const int reply_arrived = await_count(link.port, n, command.documented_short);
  if (reply_arrived == 0) return ExchangeFailure{K::NoReply, n, 0};
  // Bytes beyond N stay in the ring (the next echo will show them).
  const int k = std::min(reply_arrived, n);
  STRING86 arrival;
  for (int i = 0; i < k; ++i) {
    const auto b = INCHAR(g);
    g.LIFO[static_cast<std::size_t>(i)] = b;
    arrival.push_back(static_cast<char>(b));
  }
  if (k < n)
    link.port.line.remark_exchange("[short reply, " + std::to_string(k) + " of " +
                                   std::to_string(n) + " bytes]");
  // assign() writes positions 1 to k only: the rest of the record keeps the
  // bytes of an earlier, longer reply, and the length says how far this one
  // reaches.
  g.UPDATE.assign(FIFO(arrival).view());
  g.UPDATED_AT = link.port.sched.now();
  return std::nullopt;
}

}  // namespace

bool CATSEND(CatLink& link, const CatCommand& command) {
  const int n = std::clamp(command.reply, 0, static_cast<int>(STRING86::kMax));
  ClockHold hold(link.port.g, !link.leave_clock_flag);
  check_line(link.port);
  link.port.g.LASTOK = false;
  link.last_failure.reset();
  if (command.drain_first) drain_line(link.port, kDrainQuiet, kDrainLimit);
  std::optional<ExchangeFailure> failure;
  {
    // A stop asked for while the exchange is on the line lets it finish, so
    // that the line is quiet and in step for the shutdown's own exchange;
    // the report of a failure (and its wait for a key) is not covered.
    platform::StopDeferral whole(link.port.sched);
    link.port.line.begin_exchange(command.name);
    platform::ExchangeReport report;
    for (std::size_t i = 0; i < report.frame.size(); ++i)
      report.frame[i] = command.frame.byte(i + 1);
    report.asked = n;
    try {
      failure = on_the_line(link, command, n);
    } catch (...) {
      report.cut = true;
      link.port.line.end_exchange(report);
      throw;
    }
    if (!failure)
      report.arrived = static_cast<int>(link.port.g.UPDATE.length());
    else if (failure->kind == ExchangeFailure::Kind::NoReply)
      report.arrived = 0;
    link.port.line.end_exchange(report);
  }
  if (failure) {
    link.last_failure = failure;
    fail(link, *failure);
    return false;
  }
  link.port.g.LASTOK = true;
  return true;
}

int drain_line(const Port& p, platform::Duration quiet, platform::Duration limit) {
  const platform::Instant until = p.sched.now() + limit;
  for (;;) {
    const platform::Instant now = p.sched.now();
    const platform::Instant quiet_at = p.g.RECEIVED_AT + quiet;
    if (now >= quiet_at || now >= until) break;
    // A byte that comes meanwhile moves RECEIVED_AT on.
    p.sched.pause(std::min(quiet_at, until) - now);
    check_line(p);
  }
  const int dropped = arrived_bytes(p.g);
  if (p.g.UNREAD != 0) FLUSHBUFFER(p.g);
  return dropped;
}

bool final_cat_off(CatLink& link, const CatCommand& command, bool* first_try) {
  const bool first = CATSEND(link, command);
  if (first_try) *first_try = first;
  return first || retry_cat_off(link, command);
}

bool retry_cat_off(CatLink& link, const CatCommand& command) {
  platform::Scheduler& sched = link.port.sched;
  // A stop that comes during CAT off (its first try, a wait, a retry) asks
  // for what is being done: it is taken up as the shutdown's, so that the
  // retries still go out (the caller still sees stop_requested()).
  const auto take_up_stop = [&sched] {
    if (sched.stop_requested() && !sched.shutting_down()) sched.begin_shutdown();
  };
  for (int retry = 0; retry < kCatOffRetries; ++retry) {
    take_up_stop();
    {
      // The wait for a quiet line is part of CAT off: a further stop lets
      // it run, only the request that leaves at once ends it.
      platform::StopDeferral whole(sched);
      drain_line(link.port, kRetryQuiet, kRetryQuietLimit);
    }
    take_up_stop();
    if (CATSEND(link, command)) return true;
  }
  return false;
}

STRING86 FIFO(const STRING86& lifo) {
  STRING86 out;
  for (std::size_t i = lifo.length(); i >= 1; --i) out.push_back(static_cast<char>(lifo.byte(i)));
  return out;
}

STRING5 echo_string(const TRXCGLO& g) {
  STRING5 s;
  for (std::uint8_t b : g.ECHO) s.push_back(static_cast<char>(b));
  return s;
}

std::string whatwasthat_text(std::string_view param) {
  std::string out;
  for (char c : param) {
    out += hex_pair(static_cast<std::uint8_t>(c));
    out += ' ';
  }
  return out;
}

}  // namespace rig::link
