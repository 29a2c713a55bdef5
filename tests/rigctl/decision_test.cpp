// The server's decisions as a pure function of what it knows about a request
// and the radio, rule by rule as a table; and a client connection's phase
// after each event, as a table.
#include "rigctl/decision.h"

#include <gtest/gtest.h>

#include <string>

#include "rigctl/record_age.h"
#include "rigctl/session.h"

namespace rig::rigctl {
namespace {

using A = Action;
using R = Radio;

// Checks three pieces of the server's logic that need no socket or radio. The first table builds a
// Situation for each row, passes it to decide, and compares the action and the error code that
// come back. The second feeds next_phase a phase and an event, and then checks which phases still
// read or are answered. The last test drives one RecordAge through a sequence of reads, where each
// look builds on those before it, so their order matters.
struct Case {
  std::string what;
  Situation s;
  Decision want;
};

// Fields not set here keep the defaults of Situation, and a row states only what departs from
// them. Changing one of those defaults therefore changes what many rows test.
Situation of(std::string_view command, R radio = R::Free) {
  Situation s;
  s.command = find_long(command);
  s.radio = radio;
  return s;
}

// The situation is taken by value, so f edits a copy and a row cannot affect another.
template <typename F>
Situation with(Situation s, F f) {
  f(s);
  return s;
}

TEST(RigctlDecision, EachRequestIsAnsweredWaitsOrGoesToABracketByTheRules) {
  // Together with the default these give three states: no record at all, a record that is too old
  // (record_has alone), and a fresh one (both flags). The stale form relies on record_fresh being
  // false by default.
  const auto fresh = [](Situation& s) { s.record_has = s.record_fresh = true; };
  const auto stale = [](Situation& s) { s.record_has = true; };
  const Case cases[] = {
      {"a bad line",
       with(of("get_freq"), [](Situation& s) { s.status = Request::Status::Bad; }),
       {A::Reply, err::INVALID}},
      {"an unknown command",
       with(Situation{}, [](Situation& s) { s.status = Request::Status::Unknown; }),
       {A::Reply, err::INVALID}},
      {"too few arguments",
       with(of("set_freq"), [](Situation& s) { s.status = Request::Status::BadArguments; }),
       {A::Reply, err::INVALID}},
      {"what the radio cannot do", of("get_level"), {A::Reply, err::NOT_IMPLEMENTED}},
      {"set_ptt without --ptt",
       with(of("set_ptt"), [](Situation& s) { s.station_has = false; }),
       {A::Reply, err::NOT_IMPLEMENTED}},
      {"a tone without the encoder",
       with(of("set_ctcss_tone"), [](Situation& s) { s.station_has = false; }),
       {A::Reply, err::NOT_AVAILABLE}},
      {"the state dump while the operator is in a screen",
       of("dump_state", R::Operator),
       {A::Answer}},
      {"quit", of("quit", R::InBracket), {A::Answer}},
      {"set_ptt with a bad argument",
       with(of("set_ptt"), [](Situation& s) { s.checked = err::INVALID; }),
       {A::Reply, err::INVALID}},
      {"set_ptt while the operator is in a screen", of("set_ptt", R::Operator), {A::Key}},
      {"a get with a fresh record at the menu", with(of("get_freq"), fresh), {A::Answer}},
      {"a get with a stale record at the menu", with(of("get_freq"), stale), {A::Bracket}},
      {"a get with a stale record in a bracket",
       with(of("get_freq", R::InBracket), stale),
       {A::Bracket}},
      {"a get a bracket read for, still stale",
       with(of("get_mode"),
            [](Situation& s) {
              // A bracket has already read for this request and the record is still not fresh.
              // Asking for another bracket could repeat without end, so the request fails with
              // PROTOCOL.
              s.record_has = true;
              s.read_again = true;
            }),
       {A::Reply, err::PROTOCOL}},
      {"a get with a stale record in a screen",
       with(of("get_split_freq", R::Operator), stale),
       {A::Answer}},
      {"a get with no record yet in a screen", of("get_freq", R::Operator), {A::Wait}},
      {"... that has waited its limit",
       with(of("get_freq", R::Operator), [](Situation& s) { s.past_limit = true; }),
       {A::Reply, err::TIMEOUT}},
      {"a set that asks nothing",
       with(of("set_vfo"), [](Situation& s) { s.checked = err::OK; }),
       {A::Reply, err::OK}},
      {"a set with a bad argument",
       with(of("set_freq", R::Operator), [](Situation& s) { s.checked = err::INVALID; }),
       {A::Reply, err::INVALID}},
      {"a set at the menu", of("set_freq"), {A::Bracket}},
      {"a set in a bracket", of("set_split_mode", R::InBracket), {A::Bracket}},
      {"a set in a screen", of("set_freq", R::Operator), {A::Wait}},
      {"... that has waited its limit",
       with(of("set_freq", R::Operator), [](Situation& s) { s.past_limit = true; }),
       {A::Reply, err::TIMEOUT}},
      {"a frequency on a memory channel, fresh record",
       with(of("set_freq"),
            [&](Situation& s) {
              fresh(s);
              s.memory_mode = true;
            }),
       {A::Reply, err::REJECTED}},
      {"... even while the operator is in a screen",
       with(of("set_split_freq", R::Operator),
            [&](Situation& s) {
              // A set in a screen would otherwise wait, but the fresh record already settles this
              // one, so it is refused at once.
              fresh(s);
              s.memory_mode = true;
            }),
       {A::Reply, err::REJECTED}},
      {"... but a set before it may leave memory mode",
       with(of("set_mode"),
            [&](Situation& s) {
              fresh(s);
              s.memory_mode = true;
              // The earlier set will run first, so the record cannot tell which mode the radio
              // will be in when this one's turn comes.
              s.sets_ahead = true;
            }),
       {A::Bracket}},
      {"... and a stale record is checked in the bracket",
       with(of("set_freq"),
            [&](Situation& s) {
              stale(s);
              s.memory_mode = true;
            }),
       {A::Bracket}},
      {"a get with the CAT port gone",
       with(of("get_freq", R::Operator),
            [&](Situation& s) {
              // A lost port outranks even a fresh record that could have answered the get.
              fresh(s);
              s.port_lost = true;
            }),
       {A::Reply, err::IO}},
      {"a set with the CAT port gone",
       with(of("set_freq", R::Operator), [](Situation& s) { s.port_lost = true; }),
       {A::Reply, err::IO}},
      {"the state dump with the CAT port gone",
       with(of("dump_state", R::Operator), [](Situation& s) { s.port_lost = true; }),
       {A::Answer}},
      {"a set the record shows done, fresh at the menu",
       with(of("set_vfo"),
            [&](Situation& s) {
              fresh(s);
              s.already_so = true;
            }),
       {A::Reply, err::OK}},
      {"... or in a bracket",
       with(of("set_split_vfo", R::InBracket),
            [&](Situation& s) {
              fresh(s);
              s.already_so = true;
            }),
       {A::Reply, err::OK}},
      {"... or stale while the operator is in a screen",
       with(of("set_vfo", R::Operator),
            [&](Situation& s) {
              // In a screen the stale record is accepted, where the same record at the menu leads
              // to a bracket that reads it again.
              stale(s);
              s.already_so = true;
            }),
       {A::Reply, err::OK}},
      {"... but stale at the menu: the bracket's CAT on reads it",
       with(of("set_vfo"),
            [&](Situation& s) {
              stale(s);
              s.already_so = true;
            }),
       {A::Bracket}},
      {"... and no record at all in a screen",
       with(of("set_vfo", R::Operator), [](Situation& s) { s.already_so = true; }),
       {A::Wait}},
      {"... and a set before it may change what it shows",
       with(of("set_vfo", R::Operator),
            [&](Situation& s) {
              fresh(s);
              s.already_so = true;
              s.sets_ahead = true;
            }),
       {A::Wait}},
      {"... and with the CAT port gone",
       with(of("set_vfo", R::Operator),
            [&](Situation& s) {
              fresh(s);
              s.already_so = true;
              s.port_lost = true;
            }),
       {A::Reply, err::IO}},
      {"a VFO set on a memory channel",
       with(of("set_vfo"),
            [&](Situation& s) {
              // Memory mode refuses only the commands that tune, and set_vfo is not one of them.
              fresh(s);
              s.memory_mode = true;
            }),
       {A::Bracket}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Decision d = decide(c.s);
    EXPECT_EQ(d.action, c.want.action);
    // Rows that give only an action leave the code at Decision's default, and it is compared all
    // the same.
    EXPECT_EQ(d.code, c.want.code);
  }
}

TEST(RigctlSession, AConnectionsPhaseFollowsItsEvents) {
  using P = Phase;
  using E = Event;
  // A phase never moves back towards Open. Ended can still become Quit, but Quit stays Quit when
  // the client ends; both go to Closing once drained. Closing ignores a late quit and leaves only
  // by Closed, and Gone absorbs the events tried on it.
  struct Step {
    P from;
    E event;
    P to;
  } steps[] = {
      {P::Open, E::ClientEnded, P::Ended},  {P::Open, E::SaidQuit, P::Quit},
      {P::Open, E::Drained, P::Open},       {P::Open, E::Evicted, P::Closing},
      {P::Open, E::Closed, P::Gone},        {P::Ended, E::Drained, P::Closing},
      {P::Ended, E::SaidQuit, P::Quit},     {P::Ended, E::ClientEnded, P::Ended},
      {P::Quit, E::ClientEnded, P::Quit},   {P::Quit, E::Drained, P::Closing},
      {P::Closing, E::Drained, P::Closing}, {P::Closing, E::SaidQuit, P::Closing},
      {P::Closing, E::Closed, P::Gone},     {P::Gone, E::Drained, P::Gone},
      {P::Gone, E::Evicted, P::Gone},       {P::Gone, E::SaidQuit, P::Gone},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(static_cast<int>(s.from)) + " on " +
                 std::to_string(static_cast<int>(s.event)));
    EXPECT_EQ(next_phase(s.from, s.event), s.to);
  }
  EXPECT_TRUE(reads(P::Open));
  EXPECT_FALSE(reads(P::Ended) || reads(P::Quit) || reads(P::Closing) || reads(P::Gone));
  EXPECT_FALSE(answered(P::Gone));
  // A client that has ended its input or said quit is still owed its replies, though nothing more
  // is read from it.
  EXPECT_TRUE(answered(P::Ended) && answered(P::Quit));
}

TEST(RigctlRecordAge, BytesPastAChangesReplyNoLongerHoldButStillCountAsTheNewest) {
  using platform::ms;
  // The bytes are all zero because the test varies only the length, the time and the change flag.
  const auto record = [](std::size_t n) {
    STRING86 r;
    for (std::size_t i = 0; i < n; ++i) r.push_back('\0');
    return r;
  };
  RecordAge age;
  EXPECT_FALSE(age.ever(1));
  age.look(record(86), ms(1000), false);  // CAT on
  age.look(record(5), ms(1200), true);    // a VFO select
  // The change at 1200 brought 5 bytes, so only those are current; bytes 6 to 86 date from before
  // it and no longer hold. They still count for ever(26), which asks only whether that many bytes
  // were once read.
  EXPECT_EQ(age.current_since(5), ms(1200));
  EXPECT_EQ(age.current_since(8), std::nullopt);  // the mode may be another VFO's
  EXPECT_TRUE(age.ever(26));
  // The same length at the same time is not a new change, so the later checks still find 1200 for
  // 5 bytes.
  age.look(record(5), ms(1200), true);   // the same record seen again
  age.look(record(2), ms(1400), false);  // a short reply that changed nothing
  // Only the first two bytes were renewed at 1400. For 5 bytes the answer is the oldest time among
  // them, 1200, because bytes 3 to 5 were not read again.
  EXPECT_EQ(age.current_since(2), ms(1400));
  EXPECT_EQ(age.current_since(5), ms(1200));
  age.look(record(86), ms(1600), false);  // CAT off
  // A full read that changed nothing makes all 86 bytes current again, including those the change
  // had put in doubt.
  EXPECT_EQ(age.current_since(86), ms(1600));
}

}  // namespace
}  // namespace rig::rigctl
