#include "rigctl/server.h"

#include <algorithm>

#include "common/cat_frames.h"
#include "link/status_record.h"
#include "rigctl/sets.h"

namespace rig::rigctl {

namespace {

namespace rec = link::record;

bool is_set(const Request& r) {
  return r.status == Request::Status::Ok && r.command->kind == Kind::Set;
}

}  // namespace

Server::Busy::~Busy() {
  if (--s_.depth_ == 0) s_.tidy();
}

Server::Server(TRXCGLO& g, platform::Scheduler& sched, const link::Port& port,
               screens::RemoteDisplay& display, std::optional<PttSetup> ptt)
    : g_(g), sched_(sched), display_(display), cat_{port, reporter_} {
  if (ptt)
    transmitter_.emplace(sched, std::move(*ptt), [this](bool keyed) {
      line_changed_at_ = sched_.now();
      g_.REMOTEPTT = keyed;
      display_.transmit_shown(keyed);
    });
}

Server::~Server() {
  if (wait_timer_) sched_.cancel(*wait_timer_);
}

void Server::opened(Id id) {
  Busy busy(*this);
  sessions_[id].last_heard = sched_.now();
  make_room(id);
}

void Server::received(Id id, std::string_view bytes) {
  Busy busy(*this);
  auto it = sessions_.find(id);
  if (it == sessions_.end() || !reads(it->second.phase)) return;
  it->second.last_heard = sched_.now();
  std::vector<Line> lines;
  it->second.framer.feed(bytes, lines);
  take_lines(id, it->second, lines);
  drain(id);
}

void Server::ended(Id id) {
  Busy busy(*this);
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return;
  Session& s = it->second;
  std::vector<Line> lines;
  if (reads(s.phase)) s.framer.finish(lines);
  take_lines(id, s, lines);
  s.phase = next_phase(s.phase, Event::ClientEnded);
  drain(id);
}

void Server::closed(Id id) {
  Busy busy(*this);
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return;
  Session& s = it->second;
  s.phase = next_phase(s.phase, Event::Closed);
  // Nobody is left to read an answer; only the sets still matter.
  std::erase_if(s.queue, [](const Pending& p) { return !is_set(p.request); });
  if (transmitter_) transmitter_->gone(id);
}

void Server::take_lines(Id id, Session& s, std::vector<Line>& lines) {
  for (Line& line : lines) {
    if (line.too_long) {
      queue(s, Request{Request::Status::Bad, nullptr, {}, 0});
      continue;
    }
    for (Request& r : parse_line(line.text)) queue(s, std::move(r));
  }
  if (s.queue.size() >= kClientQueueLimit && !s.held && out_) {
    s.held = true;
    out_->hold(id, true);
  }
  arm_wait_timer();
}

void Server::queue(Session& s, Request r) {
  Pending p;
  if (r.status == Request::Status::Ok) {
    const Command& c = *r.command;
    p.station_has = station_has(g_.station, transmitter_.has_value(), c.needs);
    if (p.station_has && c.check) p.checked = c.check(r, g_.station);
  }
  p.request = std::move(r);
  p.seq = next_seq_++;
  if (radio_ == Radio::Operator) p.blocked_since = sched_.now();
  s.queue.push_back(std::move(p));
}

void Server::look() {
  const bool changed = !(g_.INST == rig::CATON || g_.INST == rig::CATOFF || g_.INST == rig::CHECK);
  age_.look(g_.UPDATE, g_.UPDATED_AT, changed);
}

bool Server::fresh(int bytes) const {
  const auto at = age_.current_since(std::max(bytes, 1));
  return at && sched_.now() - *at < kRecordFresh;
}

bool Server::sets_ahead(std::uint64_t seq) const {
  for (const auto& [id, s] : sessions_) {
    if (s.on_line) return true;
    for (const Pending& p : s.queue) {
      if (p.seq >= seq) break;
      if (is_set(p.request)) return true;
    }
  }
  return false;
}

Situation Server::situation(const Pending& p) const {
  const Request& r = p.request;
  Situation x;
  x.status = r.status;
  x.command = r.command;
  x.station_has = p.station_has;
  x.checked = p.checked;
  x.radio = radio_;
  const int bytes = r.command ? r.command->record_bytes : 0;
  x.record_has = age_.ever(std::max(bytes, 1));
  x.record_fresh = fresh(bytes);
  x.memory_mode = rec::flag_set(g_.UPDATE, rec::flag::MEMR);
  if (is_set(r) && r.command->record_bytes > 0 && x.record_has && !p.checked && p.station_has) {
    Plan plan;
    x.already_so =
        r.command->plan(r, g_.UPDATE, plan) == err::OK && plan.steps.empty() && !plan.finally;
  }
  x.sets_ahead = is_set(r) && sets_ahead(p.seq);
  x.read_again = p.read_again;
  x.past_limit = p.blocked_since && sched_.now() - *p.blocked_since >= kSetWaitLimit;
  x.port_lost = cat_.port.line.lost();
  return x;
}

Facts Server::facts(const Request& r) const {
  const auto read_at = age_.current_since(1);
  const bool record_ptt = !line_changed_at_ || (read_at && *read_at > *line_changed_at_);
  return Facts{r,
               g_.UPDATE,
               g_.station,
               transmitter_.has_value(),
               transmitter_ && transmitter_->keyed(),
               record_ptt};
}

void Server::reply(Id id, const Request& r, const Outcome& o) {
  auto it = sessions_.find(id);
  if (it != sessions_.end() && answered(it->second.phase) && out_)
    out_->send(id, write_reply(r, o));
}

void Server::drain(Id id) {
  for (;;) {
    auto it = sessions_.find(id);
    if (it == sessions_.end()) return;
    Session& s = it->second;
    if (s.on_line || s.queue.empty()) break;
    const Decision d = decide(situation(s.queue.front()));
    if (d.action == Action::Bracket || d.action == Action::Wait) break;
    // Nothing is answered ahead of sets whose answers wait for CAT off. A
    // set answered without the radio joins them, so that the sets behind it
    // still go in this bracket.
    if (!s.finished.empty()) {
      if (d.action != Action::Reply || !is_set(s.queue.front().request)) break;
      s.finished.emplace_back(std::move(s.queue.front().request), d.code);
      s.queue.pop_front();
      continue;
    }
    // Off the queue before it is answered: an answer that cannot be sent
    // closes the connection, and with it the queue.
    Pending p = std::move(s.queue.front());
    s.queue.pop_front();
    const Request& r = p.request;
    switch (d.action) {
      case Action::Answer:
        reply(id, r, r.command->answer(facts(r)));
        if (r.command->kind == Kind::Quit) {
          auto q = sessions_.find(id);
          if (q != sessions_.end()) {
            q->second.phase = next_phase(q->second.phase, Event::SaidQuit);
            q->second.queue.clear();
          }
        }
        break;
      case Action::Reply:
        reply(id, r, Outcome{d.code, {}, {}});
        break;
      case Action::Key: {
        const int code = ptt_keys(r) ? transmitter_->key(id) : transmitter_->unkey();
        reply(id, r, Outcome{code, {}, {}});
        break;
      }
      default:
        break;
    }
  }
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return;
  Session& s = it->second;
  if (s.held && s.queue.size() < kClientQueueLimit / 2 && out_) {
    s.held = false;
    out_->hold(id, false);
  }
}

void Server::drain_all() {
  std::vector<Id> ids;
  for (const auto& [id, s] : sessions_) ids.push_back(id);
  for (Id id : ids) drain(id);
}

void Server::make_room(Id newcomer) {
  std::size_t live = 0;
  for (const auto& [id, s] : sessions_)
    if (s.phase != Phase::Gone && s.phase != Phase::Closing) ++live;
  if (live <= kClientSlots) return;
  // The connection idle longest: nothing asked, nothing on the line or
  // waiting for the bracket's CAT off to be answered, not keeping the
  // transmitter keyed. None idle: the newcomer goes.
  std::optional<Id> idle;
  for (const auto& [id, s] : sessions_) {
    if (id == newcomer || s.phase != Phase::Open || !s.queue.empty() || s.on_line ||
        !s.finished.empty())
      continue;
    if (transmitter_ && transmitter_->keyed() && transmitter_->keyer() == id) continue;
    if (!idle || s.last_heard < sessions_.at(*idle).last_heard) idle = id;
  }
  const Id evicted = idle.value_or(newcomer);
  Session& s = sessions_.at(evicted);
  s.phase = next_phase(s.phase, Event::Evicted);
  if (out_) out_->close(evicted);
}

void Server::tidy() {
  ++depth_;
  std::vector<Id> to_close;
  for (auto& [id, s] : sessions_) {
    if (s.on_line || !s.finished.empty() || !s.queue.empty() || s.phase == Phase::Gone) continue;
    const Phase was = s.phase;
    s.phase = next_phase(was, Event::Drained);
    if (s.phase == Phase::Closing && was != Phase::Closing) to_close.push_back(id);
  }
  for (Id id : to_close)
    if (out_) out_->close(id);
  std::erase_if(sessions_, [](const auto& kv) {
    const Session& s = kv.second;
    return s.phase == Phase::Gone && s.queue.empty() && !s.on_line && s.finished.empty();
  });
  --depth_;
}

void Server::radio_free(bool free) {
  Busy busy(*this);
  look();
  radio_ = free ? Radio::Free : Radio::Operator;
  // A set's wait for the operator counts from when the radio was taken.
  const auto since = free ? std::nullopt : std::optional(sched_.now());
  for (auto& [id, s] : sessions_)
    for (Pending& p : s.queue) p.blocked_since = since;
  drain_all();
  arm_wait_timer();
}

void Server::arm_wait_timer() {
  if (wait_timer_) sched_.cancel(*wait_timer_);
  wait_timer_.reset();
  std::optional<platform::Instant> first;
  for (const auto& [id, s] : sessions_)
    for (const Pending& p : s.queue)
      if (p.blocked_since && (!first || *p.blocked_since < *first)) first = p.blocked_since;
  if (!first) return;
  wait_timer_ = sched_.call_at(*first + kSetWaitLimit, [this] {
    wait_timer_.reset();
    Busy busy(*this);
    drain_all();
    arm_wait_timer();
  });
}

bool Server::pending() {
  Busy busy(*this);
  look();
  drain_all();
  for (const auto& [id, s] : sessions_)
    if (!s.on_line && !s.queue.empty() &&
        decide(situation(s.queue.front())).action == Action::Bracket)
      return true;
  return false;
}

std::optional<Server::Id> Server::next_set(std::uint64_t limit) const {
  std::optional<Id> oldest;
  std::uint64_t seq = limit;
  for (const auto& [id, s] : sessions_) {
    if (s.on_line || s.queue.empty()) continue;
    const Pending& p = s.queue.front();
    if (is_set(p.request) && p.seq < seq && decide(situation(p)).action == Action::Bracket) {
      seq = p.seq;
      oldest = id;
    }
  }
  return oldest;
}

void Server::finish_on_line(Id id, int code) {
  auto it = sessions_.find(id);
  if (it == sessions_.end() || !it->second.on_line) return;
  Session& s = it->second;
  s.finished.emplace_back(std::move(s.on_line->request), code);
  s.on_line.reset();
}

void Server::answer_finished(int cat_off) {
  for (auto& [id, s] : sessions_) {
    std::vector<std::pair<Request, int>> done = std::move(s.finished);
    s.finished.clear();
    // A CAT off the radio did not take is the last set's news too, as
    // rigctld reports it.
    for (const auto& [r, code] : done)
      reply(id, r, Outcome{code == err::OK ? cat_off : code, {}, {}});
  }
}

void Server::serve() {
  Busy busy(*this);
  look();
  drain_all();
  // What waits for this bracket: the gets that are to read the radio and
  // the sets.
  std::vector<std::pair<Id, std::uint64_t>> waiting;
  for (auto& [id, s] : sessions_) {
    if (s.on_line || s.queue.empty()) continue;
    const Pending& head = s.queue.front();
    if (decide(situation(head)).action != Action::Bracket) continue;
    waiting.emplace_back(id, head.seq);
  }

  std::optional<Id> on_line;
  radio_ = Radio::InBracket;
  try {
    reporter_.failure.reset();
    link::CATSEND(cat_, link::cmd::CATON);
    if (reporter_.failure) {
      // A CAT on that failed was not acknowledged: CAT is still off, and
      // what waited for this bracket gets the failure.
      const int code = failure_code();
      for (const auto& [id, seq] : waiting) {
        auto it = sessions_.find(id);
        if (it == sessions_.end() || it->second.queue.empty()) continue;
        if (it->second.queue.front().seq != seq) continue;
        const Pending p = std::move(it->second.queue.front());
        it->second.queue.pop_front();
        reply(id, p.request, Outcome{code, {}, {}});
      }
      radio_ = Radio::Free;
      drain_all();
      return;
    }
    display_.cat_shown(true);
    look();
    // The sets waiting now: those sent later wait for the next bracket, so
    // that a client sending on and on cannot keep the operator's key out.
    // And no more than a bracket's budget of them: a backlog goes on in the
    // next bracket, after the operator's key.
    const std::uint64_t limit = next_seq_;
    const platform::Instant started = sched_.now();
    drain_all();
    while (sched_.now() - started < kBracketBudget && (on_line = next_set(limit))) {
      Session& s = sessions_.at(*on_line);
      s.on_line = std::move(s.queue.front());
      s.queue.pop_front();
      const int code = carry_out(s.on_line->request);
      finish_on_line(*on_line, code);
      on_line.reset();
      look();
      drain_all();
    }
    reporter_.failure.reset();
    link::CATSEND(cat_, link::cmd::CATOFF);
    display_.cat_shown(false);
    radio_ = Radio::Free;
    look();
    answer_finished(reporter_.failure ? failure_code() : err::OK);
    // A get this bracket was for and still not answered got replies too
    // short to hold what it reads; marked only now, so that one looked at
    // while the CAT on's reply is still coming waits for it.
    for (const auto& [id, seq] : waiting) {
      auto it = sessions_.find(id);
      if (it == sessions_.end() || it->second.queue.empty()) continue;
      Pending& head = it->second.queue.front();
      if (head.seq == seq && !is_set(head.request)) head.read_again = true;
    }
  } catch (...) {
    // The port is gone, or the program is stopping: the operator's now.
    // What was carried out is told; the set on the line failed.
    if (on_line) finish_on_line(*on_line, err::IO);
    answer_finished(err::OK);
    radio_ = Radio::Operator;
    throw;
  }
  drain_all();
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

int Server::carry_out(const Request& r) {
  const Command& c = *r.command;
  // The record is the radio as the bracket's last reply left it.
  if (c.tunes && rec::flag_set(g_.UPDATE, rec::flag::MEMR)) return err::REJECTED;
  Plan plan;
  if (const int code = c.plan(r, g_.UPDATE, plan); code != err::OK) return code;
  int code = err::OK;
  bool started = false;
  for (const link::CatCommand& step : plan.steps) {
    code = exchange(step);
    if (code != err::OK) break;
    started = true;
  }
  if (plan.finally && started) {
    const int back = exchange(*plan.finally);
    if (code == err::OK) code = back;
  }
  return code;
}

void Server::release_transmitter() {
  if (transmitter_) transmitter_->release();
}

void Server::shut_down() {
  Busy busy(*this);
  release_transmitter();
  radio_ = Radio::Operator;
  for (auto& [id, s] : sessions_) {
    std::deque<Pending> waiting = std::move(s.queue);
    s.queue.clear();
    for (const Pending& p : waiting) reply(id, p.request, Outcome{err::IO, {}, {}});
  }
  if (wait_timer_) sched_.cancel(*wait_timer_);
  wait_timer_.reset();
}

}  // namespace rig::rigctl
