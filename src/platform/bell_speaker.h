// The PC speaker on a terminal: the terminal bell, once per signal. A signal
// (a peep, a warble, the pause tone) is a run of tones with no silence of
// kGap or more between them; the bell rings at the first tone of a run and
// stays quiet for the rest, so an alarm never floods the terminal with bells.
#pragma once

#include <functional>

#include "platform/scheduler.h"
#include "platform/speaker.h"

namespace rig::platform {

class BellSpeaker final : public Speaker {
 public:
  static constexpr Duration kGap = ms(200);

  struct Options {
    bool quiet = false;  // never ring
  };

  // ring sounds the bell (Terminal::bell in the program, a counter in tests).
  BellSpeaker(const Scheduler& sched, std::function<void()> ring, Options opts);
  BellSpeaker(const Scheduler& sched, std::function<void()> ring)
      : BellSpeaker(sched, std::move(ring), Options{}) {}

  void sound(int hz) override;
  void nosound() override;

 private:
  const Scheduler& sched_;
  std::function<void()> ring_;
  Options opts_;
  bool playing_ = false;
  bool ever_ = false;  // a tone has ended before
  Instant ended_{0};   // when the last tone ended
};

}  // namespace rig::platform
