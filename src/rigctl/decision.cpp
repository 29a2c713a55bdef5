#include "rigctl/decision.h"

namespace rig::rigctl {

Decision decide(const Situation& s) {
  using A = Action;
  if (s.status != Request::Status::Ok || !s.command) return {A::Reply, err::INVALID};
  const Command& c = *s.command;
  if (c.kind == Kind::NotImplemented) return {A::Reply, err::NOT_IMPLEMENTED};
  if (!s.station_has) return {A::Reply, missing_code(c.needs)};
  // A record from before the port went away is no news of the radio.
  if (s.port_lost && (c.kind == Kind::Get || c.kind == Kind::Set)) return {A::Reply, err::IO};
  switch (c.kind) {
    case Kind::Local:
    case Kind::Quit:
      return {A::Answer};
    case Kind::Ptt:
      // The interface line is no CAT command: nothing to interleave with.
      if (s.checked) return {A::Reply, *s.checked};
      return {A::Key};
    case Kind::Get:
      if (s.record_fresh) return {A::Answer};
      // The operator's own exchanges keep the record current.
      if (s.radio == Radio::Operator) {
        if (s.record_has) return {A::Answer};
        return s.past_limit ? Decision{A::Reply, err::TIMEOUT} : Decision{A::Wait};
      }
      // Read once and still not there: the radio's reply was too short.
      if (s.read_again) return {A::Reply, err::PROTOCOL};
      return {A::Bracket};
    case Kind::Set:
      if (s.checked) return {A::Reply, *s.checked};
      // A memory channel in use would take the new frequency or mode for its
      // own; only a record no set before this one can change is believed.
      if (c.tunes && s.memory_mode && s.record_fresh && !s.sets_ahead)
        return {A::Reply, err::REJECTED};
      // Nothing to change: the record is believed as a get's is, and only
      // if no set before this one can change it.
      if (s.already_so && !s.sets_ahead &&
          (s.record_fresh || (s.radio == Radio::Operator && s.record_has)))
        return {A::Reply, err::OK};
      if (s.radio == Radio::Operator)
        return s.past_limit ? Decision{A::Reply, err::TIMEOUT} : Decision{A::Wait};
      return {A::Bracket};
    case Kind::NotImplemented:
      break;
  }
  return {A::Reply, err::NOT_IMPLEMENTED};
}

}  // namespace rig::rigctl
