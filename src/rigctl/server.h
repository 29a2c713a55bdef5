// The rig-control server: each client's lines become requests, answered in
// the order they came. What needs no radio is answered at once, and so is a
// get that a status record less than a second old answers; the rest waits
// for the main menu, which carries it out with the radio's own commands, one
// request at a time, each set inside its own CAT on/off bracket. A request
// the radio has not reached within kRequestWaitLimit (the operator is in a
// screen) gets Hamlib's timeout number. A client that goes away loses
// nothing: the sets it had sent are carried out all the same.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>

#include "common/trxcglo.h"
#include "link/exchange.h"
#include "platform/scheduler.h"
#include "platform/tcp_listener.h"
#include "render/ui.h"
#include "rigctl/line_framer.h"
#include "rigctl/reply.h"
#include "rigctl/request.h"
#include "screens/desk.h"
#include "screens/remote_requests.h"

namespace rig::rigctl {

constexpr platform::Duration kRequestWaitLimit = platform::ms(3000);
// A status record younger than this answers a get.
constexpr platform::Duration kRecordFresh = platform::ms(1000);
// A client with this many requests waiting is not read until they are fewer.
constexpr std::size_t kClientQueueLimit = 32;

class Server final : public platform::ConnectionEvents, public screens::RemoteRequests {
 public:
  // The server's exchanges go over `port`, as the operator's do, but report a
  // failure to the client (an error number) instead of on the screen.
  Server(TRXCGLO& g, render::Ui& ui, const link::Port& port);
  ~Server() override;
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Where answers go; the server answers nobody until it has one.
  void attach(platform::Connections& out) { out_ = &out; }

  void opened(platform::ConnectionId id) override;
  void received(platform::ConnectionId id, std::string_view bytes) override;
  void ended(platform::ConnectionId id) override;
  void closed(platform::ConnectionId id) override;

  bool pending() const override;
  void serve() override;

  std::size_t sessions() const { return sessions_.size(); }

 private:
  class QuietReporter final : public link::ExchangeReporter {
   public:
    void exchange_failed(const TRXCGLO&, const link::ExchangeFailure& f) override { failure = f; }
    std::optional<link::ExchangeFailure> failure;
  };
  struct Pending {
    Request request;
    platform::Instant deadline;
    std::uint64_t seq;
    bool started = false;
  };
  struct Session {
    LineFramer framer;
    std::deque<Pending> queue;
    bool chk_vfo = false;  // asked \chk_vfo: its state dump has the settings
    bool ended = false;    // sends nothing more
    bool gone = false;     // nothing can be sent to it any more
    bool held = false;     // not read while its queue is full
    bool quit = false;     // said q: the rest of its lines are not read
    bool closing = false;  // asked to close once its answers are out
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

  void take_lines(platform::ConnectionId id, Session& s, std::vector<Line>& lines);
  std::optional<Outcome> answer_now(const Session& s, const Request& r) const;
  bool fresh_for(Op op) const;
  // Answers the requests at the head of the client's queue that can be
  // answered now; may close the connection and forget the session.
  void drain(platform::ConnectionId id);
  void reply(platform::ConnectionId id, const Session& s, const Request& r, const Outcome& o);
  void tidy();
  void sweep();
  void start_sweep();
  Outcome carry_out(const Pending& p);
  int bracket(const std::function<int()>& commands);
  int exchange(const link::CatCommand& c);
  int failure_code() const;

  TRXCGLO& g_;
  render::Ui& ui_;
  QuietReporter reporter_;
  link::CatLink cat_;
  screens::Desk desk_;
  platform::Connections* out_ = nullptr;
  std::map<platform::ConnectionId, Session> sessions_;
  std::uint64_t next_seq_ = 0;
  std::optional<platform::Scheduler::TimerId> sweep_;
  int depth_ = 0;
};

}  // namespace rig::rigctl
