#include "rigctl/server.h"

#include <algorithm>

#include "codec/bandplan.h"
#include "codec/mhz_entry.h"
#include "link/status_record.h"
#include "rigctl/answers.h"
#include "rigctl/reply.h"
#include "screens/cat_state.h"
#include "screens/quick_status.h"

namespace rig::rigctl {

namespace {

namespace rec = link::record;

// How often waiting requests are looked at again: a record the operator's
// own exchanges made fresh answers a get, and a request past its time is
// refused.
constexpr platform::Duration kSweepPeriod = platform::ms(100);

// A network request's frequency outside the coverage is refused with an
// error number; nothing is shown on the screen for it.
class NoAlarm final : public FrequencyAlarm {
 public:
  void frequency_error() override {}
};

bool is_set(const Request& r) {
  return r.status == Request::Status::Ok && needs_radio(r.command->op) &&
         record_bytes(r.command->op) == 0;
}

}  // namespace

Server::Busy::~Busy() {
  if (--s_.depth_ == 0) s_.tidy();
}

Server::Server(TRXCGLO& g, render::Ui& ui, const link::Port& port)
    : g_(g), ui_(ui), cat_{port, reporter_}, desk_{g, ui, cat_} {}

Server::~Server() {
  if (sweep_) ui_.sched.cancel(*sweep_);
}

void Server::opened(platform::ConnectionId id) {
  sessions_[id];
}

void Server::received(platform::ConnectionId id, std::string_view bytes) {
  Busy busy(*this);
  auto it = sessions_.find(id);
  if (it == sessions_.end() || it->second.quit) return;
  std::vector<Line> lines;
  it->second.framer.feed(bytes, lines);
  take_lines(id, it->second, lines);
  drain(id);
}

void Server::ended(platform::ConnectionId id) {
  Busy busy(*this);
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return;
  std::vector<Line> lines;
  if (!it->second.quit) it->second.framer.finish(lines);
  take_lines(id, it->second, lines);
  it->second.ended = true;
  drain(id);
}

void Server::closed(platform::ConnectionId id) {
  Busy busy(*this);
  auto it = sessions_.find(id);
  if (it != sessions_.end()) it->second.gone = true;
}

void Server::take_lines(platform::ConnectionId id, Session& s, std::vector<Line>& lines) {
  for (Line& line : lines) {
    Request r;
    if (line.too_long)
      r.status = Request::Status::Bad;
    else
      r = parse_line(line.text);
    if (r.status == Request::Status::Blank) continue;
    s.queue.push_back({std::move(r), ui_.sched.now() + kRequestWaitLimit, next_seq_++});
  }
  if (s.queue.size() >= kClientQueueLimit && !s.held && out_) {
    s.held = true;
    out_->hold(id, true);
  }
  if (!s.queue.empty()) start_sweep();
}

bool Server::fresh_for(Op op) const {
  return g_.UPDATE.length() >= record_bytes(op) && g_.UPDATE.length() > 0 &&
         ui_.sched.now() - g_.UPDATED_AT < kRecordFresh;
}

std::optional<Outcome> Server::answer_now(const Session& s, const Request& r) const {
  if (r.status != Request::Status::Ok) return Outcome{err::INVALID, {}, {}};
  const Op op = r.command->op;
  if (!needs_radio(op)) return answer_locally(op, g_.station, s.chk_vfo);
  if (record_bytes(op) > 0) {
    if (fresh_for(op)) return answer_from_record(op, g_.UPDATE);
    return std::nullopt;
  }
  const auto action = read_set(r);
  if (const int* code = std::get_if<int>(&action)) return Outcome{*code, {}, {}};
  return std::nullopt;
}

void Server::reply(platform::ConnectionId id, const Session& s, const Request& r,
                   const Outcome& o) {
  if (!s.gone && out_) out_->send(id, write_reply(r, o));
}

void Server::drain(platform::ConnectionId id) {
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return;
  Session& s = it->second;
  while (!s.queue.empty() && !s.queue.front().started) {
    const Pending& p = s.queue.front();
    std::optional<Outcome> o = answer_now(s, p.request);
    if (!o) {
      if (ui_.sched.now() < p.deadline) break;
      o = Outcome{err::TIMEOUT, {}, {}};
    }
    const Op op = p.request.command && p.request.status == Request::Status::Ok
                      ? p.request.command->op
                      : Op::NotImplemented;
    if (op == Op::ChkVfo) s.chk_vfo = true;
    reply(id, s, p.request, *o);
    s.queue.pop_front();
    if (op == Op::Quit) {
      s.quit = true;
      s.queue.clear();
    }
  }
  if (s.held && s.queue.size() < kClientQueueLimit / 2 && out_) {
    s.held = false;
    out_->hold(id, false);
  }
}

void Server::tidy() {
  ++depth_;
  std::vector<platform::ConnectionId> to_close;
  for (auto& [id, s] : sessions_) {
    if (s.gone) {
      // Nobody is left to read an answer; only the sets still matter.
      std::erase_if(s.queue, [](const Pending& p) { return !p.started && !is_set(p.request); });
    } else if ((s.ended || s.quit) && s.queue.empty() && !s.closing) {
      s.closing = true;
      to_close.push_back(id);
    }
  }
  for (auto id : to_close)
    if (out_) out_->close(id);
  std::erase_if(sessions_,
                [](const auto& kv) { return kv.second.gone && kv.second.queue.empty(); });
  --depth_;
}

void Server::start_sweep() {
  if (!sweep_) sweep_ = ui_.sched.call_every(kSweepPeriod, [this] { sweep(); });
}

void Server::sweep() {
  Busy busy(*this);
  bool waiting = false;
  for (auto& [id, s] : sessions_) {
    drain(id);
    waiting = waiting || !s.queue.empty();
  }
  if (!waiting && sweep_) {
    ui_.sched.cancel(*sweep_);
    sweep_.reset();
  }
}

bool Server::pending() const {
  for (const auto& [id, s] : sessions_)
    if (!s.queue.empty() && !s.queue.front().started) return true;
  return false;
}

void Server::serve() {
  Busy busy(*this);
  platform::ConnectionId id = 0;
  const Pending* oldest = nullptr;
  for (const auto& [sid, s] : sessions_) {
    if (s.queue.empty() || s.queue.front().started) continue;
    if (!oldest || s.queue.front().seq < oldest->seq) {
      oldest = &s.queue.front();
      id = sid;
    }
  }
  if (!oldest) return;
  Session& s = sessions_.at(id);
  Pending& p = s.queue.front();
  if (answer_now(s, p.request) || ui_.sched.now() >= p.deadline) {
    drain(id);
    return;
  }
  p.started = true;
  Outcome o;
  try {
    o = carry_out(p);
  } catch (const link::PortLost&) {
    reply(id, s, p.request, Outcome{err::IO, {}, {}});
    s.queue.pop_front();
    throw;
  }
  reply(id, s, p.request, o);
  s.queue.pop_front();
  drain(id);
}

int Server::failure_code() const {
  if (reporter_.failure && reporter_.failure->kind == link::ExchangeFailure::Kind::NoAnswer)
    return err::TIMEOUT;
  return err::PROTOCOL;
}

int Server::exchange(const link::CatCommand& c) {
  reporter_.failure.reset();
  return link::CATSEND(cat_, c) ? err::OK : failure_code();
}

int Server::bracket(const std::function<int()>& commands) {
  reporter_.failure.reset();
  screens::TURNCATON(desk_);
  // A CAT on that failed was not acknowledged: CAT is still off.
  if (reporter_.failure) return failure_code();
  int code = commands();
  reporter_.failure.reset();
  screens::TURNCATOFF(desk_);
  if (reporter_.failure && code == err::OK) code = failure_code();
  screens::QUICKSTAT(ui_, g_);
  return code;
}

Outcome Server::carry_out(const Pending& p) {
  const Op op = p.request.command->op;
  if (record_bytes(op) > 0) {
    // CAT on and off again: the second record is the radio as it is now.
    const int code = bracket([] { return err::OK; });
    if (code != err::OK) return Outcome{code, {}, {}};
    // A short reply is no failed exchange, but the bytes past its end are an
    // earlier reply's.
    if (g_.UPDATE.length() < record_bytes(op)) return Outcome{err::PROTOCOL, {}, {}};
    return answer_from_record(op, g_.UPDATE);
  }
  const SetAction a = std::get<SetAction>(read_set(p.request));
  switch (op) {
    case Op::SetFreq: {
      NoAlarm quiet;
      const auto entry = accept_mhz_entry(g_, a.mhz, quiet);
      if (!entry) return Outcome{err::INVALID, {}, {}};
      // The VFO in use: no switch to VFO A as the screen makes.
      return Outcome{
          bracket([&] { return exchange(link::set_frequency(entry->freqset)); }), {}, {}};
    }
    case Op::SetMode:
      return Outcome{bracket([&] { return exchange(link::set_mode(a.mode)); }), {}, {}};
    case Op::SetVfo:
      return Outcome{bracket([&] { return exchange(link::select_vfo(*a.vfo)); }), {}, {}};
    case Op::SetSplitVfo:
      return Outcome{bracket([&] {
                       // Split as CAT on found it; the radio only toggles it.
                       const bool on = rec::flag_set(g_.UPDATE, rec::flag::SPLIT);
                       if (a.split && a.vfo) {
                         // Receiving on the other VFO is what sends on this one.
                         const link::Vfo rx = *a.vfo == link::Vfo::A ? link::Vfo::B : link::Vfo::A;
                         if (vfo_in_use(g_.UPDATE) != rx)
                           if (int c = exchange(link::select_vfo(rx)); c != err::OK) return c;
                       }
                       if (a.split != on) return exchange(link::cmd::SPLITTOG);
                       return err::OK;
                     }),
                     {},
                     {}};
    default:
      return Outcome{err::INVALID, {}, {}};
  }
}

}  // namespace rig::rigctl
