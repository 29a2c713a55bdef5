// The PC speaker: a tone at a frequency until silenced. The length of a tone is
// the caller's pause on the scheduler, so tones cost the time they always did.
#pragma once

#include <vector>

#include "platform/scheduler.h"

namespace rig::platform {

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void sound(int hz) = 0;
  virtual void nosound() = 0;
};

class SilentSpeaker final : public Speaker {
 public:
  void sound(int) override {}
  void nosound() override {}
};

// Records every tone with its start and length on the scheduler's time.
class RecordingSpeaker final : public Speaker {
 public:
  struct Tone {
    int hz;
    Instant start;
    Duration length;
  };
  explicit RecordingSpeaker(const Scheduler& sched) : sched_(sched) {}
  void sound(int hz) override {
    close_tone();
    playing_ = true;
    hz_ = hz;
    start_ = sched_.now();
  }
  void nosound() override { close_tone(); }
  const std::vector<Tone>& tones() const { return tones_; }
  void clear() { tones_.clear(); }

 private:
  void close_tone() {
    if (playing_) tones_.push_back({hz_, start_, sched_.now() - start_});
    playing_ = false;
  }
  const Scheduler& sched_;
  bool playing_ = false;
  int hz_ = 0;
  Instant start_{0};
  std::vector<Tone> tones_;
};

}  // namespace rig::platform
