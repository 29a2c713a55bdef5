// One client connection as the server keeps it: its phase, the requests it
// has sent that are not answered yet, and the one on the line. The phase
// changes by a pure rule, tested as a table.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "platform/time.h"
#include "rigctl/line_framer.h"
#include "rigctl/request.h"

namespace rig::rigctl {

enum class Phase {
  Open,     // lines are read and answered
  Ended,    // the client sends nothing more; what it asked is still answered
  Quit,     // it said q: nothing more is read, the rest of its line went
  Closing,  // asked to close once its answers are out
  Gone,     // nothing can be sent to it; only its sets still matter
};

enum class Event {
  ClientEnded,  // its stream ended
  SaidQuit,     // its q was answered
  Drained,      // nothing of it is waiting or on the line
  Evicted,      // an idle connection closed to make room for a new one
  Closed,       // the connection is gone
};

constexpr Phase next_phase(Phase p, Event e) {
  if (p == Phase::Gone || e == Event::Closed) return Phase::Gone;
  if (p == Phase::Closing || e == Event::Evicted) return Phase::Closing;
  switch (e) {
    case Event::ClientEnded:
      return p == Phase::Open ? Phase::Ended : p;
    case Event::SaidQuit:
      return Phase::Quit;
    case Event::Drained:
      return p == Phase::Open ? Phase::Open : Phase::Closing;
    default:
      return p;
  }
}

// Its bytes are taken as lines.
constexpr bool reads(Phase p) {
  return p == Phase::Open;
}
// Answers can reach it.
constexpr bool answered(Phase p) {
  return p != Phase::Gone;
}

struct Pending {
  Request request;
  std::uint64_t seq = 0;  // order of arrival over all clients
  // What the station and the arguments say, worked out once on arrival.
  bool station_has = true;
  std::optional<int> checked;
  // Waiting for the operator's screen since then; none while the radio is
  // free or the server's.
  std::optional<platform::Instant> blocked_since;
  bool read_again = false;  // a get a bracket has read the radio for
};

struct Session {
  Phase phase = Phase::Open;
  LineFramer framer;
  std::deque<Pending> queue;
  std::optional<Pending> on_line;  // the set being carried out
  // Sets carried out in the bracket on the line, with their numbers: they
  // are answered once its CAT off is done, as rigctld answers, so that what
  // the client asks next finds the whole record fresh.
  std::vector<std::pair<Request, int>> finished;
  bool held = false;  // not read while its queue is full
  platform::Instant last_heard{0};
};

}  // namespace rig::rigctl
