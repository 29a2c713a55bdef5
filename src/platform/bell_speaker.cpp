// One terminal bell per speaker signal.
#include "platform/bell_speaker.h"

namespace rig::platform {

BellSpeaker::BellSpeaker(const Scheduler& sched, std::function<void()> ring, Options opts)
    : sched_(sched), ring_(std::move(ring)), opts_(opts) {}

void BellSpeaker::sound(int) {
  if (playing_) return;  // a change of pitch inside a signal
  playing_ = true;
  bool new_signal = !ever_ || sched_.now() - ended_ >= kGap;
  if (new_signal && !opts_.quiet && ring_) ring_();
}

void BellSpeaker::nosound() {
  if (!playing_) return;
  playing_ = false;
  ever_ = true;
  ended_ = sched_.now();
}

}  // namespace rig::platform
