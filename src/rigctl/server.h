// The rig-control server: each client's lines become requests, answered in
// the order that client sent them. What needs no radio is answered at once,
// and so is a get that a fresh status record answers, or, while the operator
// is in a screen, the newest record; and likewise a VFO or split set that
// record shows done already, with nothing sent. The rest waits for the main
// menu, which lets the server carry it out in one CAT on/off bracket: every
// set waiting when the bracket starts (as many as kBracketBudget allows), in
// the order they came, with the screens' own commands. A set that the
// operator's screen keeps from the radio for kSetWaitLimit gets Hamlib's
// timeout number; nothing else limits a wait. A client that goes away loses
// nothing: the sets it had sent are carried out all the same. With --ptt,
// set_ptt keys the transmitter through an interface line.
#pragma once

#include <functional>
#include <map>
#include <optional>

#include "common/trxcglo.h"
#include "link/exchange.h"
#include "platform/scheduler.h"
#include "platform/tcp_listener.h"
#include "rigctl/decision.h"
#include "rigctl/ptt.h"
#include "rigctl/record_age.h"
#include "rigctl/reply.h"
#include "rigctl/session.h"
#include "screens/remote_requests.h"

namespace rig::rigctl {

// The longest a set waits for the operator to leave a screen, counted from
// when the server could have started it.
constexpr platform::Duration kSetWaitLimit = platform::ms(10000);
// A status record younger than this answers a get at the menu.
constexpr platform::Duration kRecordFresh = platform::ms(1000);
// A client with this many requests waiting is not read until they are fewer.
constexpr std::size_t kClientQueueLimit = 32;
// A bracket takes no further set once its sets have taken this long, so
// that a backlog (many clients, or one that floods) keeps the operator's key
// out no longer than this; the rest go in the next bracket.
constexpr platform::Duration kBracketBudget = platform::ms(5000);
// Connections served at once: several loggers, each with two. When one more
// comes, the connection idle longest is closed to make room for it.
constexpr std::size_t kClientSlots = 32;

class Server final : public platform::ConnectionEvents, public screens::RemoteRequests {
 public:
  // The server's exchanges go over `port`, as the operator's do, but report a
  // failure to the client (an error number) instead of on the screen.
  // `ptt`: the line set_ptt keys (--ptt); without it set_ptt is not there.
  Server(TRXCGLO& g, platform::Scheduler& sched, const link::Port& port,
         screens::RemoteDisplay& display, std::optional<PttSetup> ptt = std::nullopt);
  ~Server() override;
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Where answers go; the server answers nobody until it has one.
  void attach(platform::Connections& out) { out_ = &out; }

  void opened(platform::ConnectionId id) override;
  void received(platform::ConnectionId id, std::string_view bytes) override;
  void ended(platform::ConnectionId id) override;
  void closed(platform::ConnectionId id) override;

  void radio_free(bool free) override;
  bool pending() override;
  void serve() override;

  // The transmitter unkeyed, whoever keyed it: the CAT port is gone.
  void release_transmitter();
  // The program is ending: the transmitter unkeyed, and every request still
  // waiting answered with Hamlib's I/O number, not carried out.
  void shut_down();
  const Transmitter* transmitter() const { return transmitter_ ? &*transmitter_ : nullptr; }

  std::size_t sessions() const { return sessions_.size(); }

 private:
  class QuietReporter final : public link::ExchangeReporter {
   public:
    void exchange_failed(const TRXCGLO&, const link::ExchangeFailure& f) override { failure = f; }
    std::optional<link::ExchangeFailure> failure;
  };
  // Entry points hold one while they run; sessions are tidied away only when
  // the last one ends, so none goes while a caller still holds on to it.
  class Busy {
   public:
    explicit Busy(Server& s) : s_(s) { ++s_.depth_; }
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    Server& s_;
  };
  using Id = platform::ConnectionId;

  void take_lines(Id id, Session& s, std::vector<Line>& lines);
  void queue(Session& s, Request r);
  Situation situation(const Pending& p) const;
  Facts facts(const Request& r) const;
  bool fresh(int bytes) const;
  bool sets_ahead(std::uint64_t seq) const;
  // Answers the requests at the head of the client's queue that can be
  // answered now.
  void drain(Id id);
  void drain_all();
  void reply(Id id, const Request& r, const Outcome& o);
  void make_room(Id newcomer);
  void tidy();
  void look();
  void arm_wait_timer();
  // The oldest set at the head of a queue that came before `limit`.
  std::optional<Id> next_set(std::uint64_t limit) const;
  // The set on the line done: its answer waits for the bracket's CAT off.
  void finish_on_line(Id id, int code);
  // The answers that waited for CAT off; `cat_off`: its own outcome.
  void answer_finished(int cat_off);
  int carry_out(const Request& r);
  int exchange(const link::CatCommand& c);
  int failure_code() const;

  TRXCGLO& g_;
  platform::Scheduler& sched_;
  screens::RemoteDisplay& display_;
  QuietReporter reporter_;
  link::CatLink cat_;
  std::optional<Transmitter> transmitter_;
  platform::Connections* out_ = nullptr;
  std::map<Id, Session> sessions_;
  RecordAge age_;
  Radio radio_ = Radio::Operator;
  std::uint64_t next_seq_ = 0;
  std::optional<platform::Scheduler::TimerId> wait_timer_;
  // When the transmitter was last keyed or unkeyed: a record read before
  // holds the PTT flag the line gave it.
  std::optional<platform::Instant> line_changed_at_;
  int depth_ = 0;
};

}  // namespace rig::rigctl
