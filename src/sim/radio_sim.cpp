// The radio's side of the line: framing, echo, acknowledgement, reply pacing
// and the faults it can be told to show.
#include "sim/radio_sim.h"

#include <algorithm>

namespace rig::sim {
namespace {

constexpr Frame kAck{0x00, 0x00, 0x00, 0x00, 0x0B};

// What a memory holding no valid frequency sends for it (Faults::non_bcd_memory).
constexpr std::array<std::uint8_t, 4> kNonBcd{0x8C, 0x10, 0x00, 0x00};
constexpr std::size_t kMemBlock = 26;  // memory 0's frequency at record byte 27
constexpr std::size_t kBlockLength = 6;

}  // namespace

bool EchoFault::strikes(const std::string& name) {
  const bool named = name == command || name.substr(0, name.find(' ')) == command;
  if (!named || (times > 0 && done >= times)) return false;
  ++done;
  return true;
}

RadioSim::RadioSim(platform::Scheduler& sched, Sink to_computer)
    : sched_(sched), out_(std::move(to_computer)), state_(default_state()) {}

RadioSim::~RadioSim() {
  if (frame_timer_) sched_.cancel(*frame_timer_);
  if (tx_timer_) sched_.cancel(*tx_timer_);
}

void RadioSim::receive(std::uint8_t byte) {
  ++counters_.bytes_received;
  if (faults_.no_answer) {
    ++counters_.ignored_bytes;
    return;
  }
  if (in_.empty()) start_frame_timer();
  in_.push_back(byte);
  if (in_.size() < 5) return;

  if (frame_timer_) sched_.cancel(*frame_timer_);
  frame_timer_.reset();
  Frame f;
  std::copy(in_.begin(), in_.end(), f.begin());
  in_.clear();

  if (f == kAck) {
    if (!pending_) {
      ++counters_.stray_acks;
      return;
    }
    const Frame cmd = *pending_;
    pending_.reset();
    apply_and_reply(cmd);
    return;
  }
  // Anything but the acknowledgement drops the waiting command and is a
  // command of its own.
  if (pending_) ++counters_.not_acknowledged;
  take_command(f);
}

void RadioSim::start_frame_timer() {
  frame_timer_ = sched_.call_after(kFrameTimeout, [this] { frame_timed_out(); });
}

void RadioSim::frame_timed_out() {
  frame_timer_.reset();
  in_.clear();
  // The exchange is broken: what was waiting for an acknowledgement goes too.
  pending_.reset();
  ++counters_.partial_frames;
}

void RadioSim::take_command(const Frame& f) {
  ++counters_.commands;
  ++counters_.seen[command_name(f)];
  std::vector<std::uint8_t> echo(f.begin(), f.end());
  const std::string name = command_name(f);
  const int every = faults_.wrong_echo_every;
  if (faults_.doubled_echo && faults_.doubled_echo->strikes(name)) transmit(echo);
  if ((every > 0 && counters_.commands % every == 0) ||
      (faults_.corrupt_echo && faults_.corrupt_echo->strikes(name))) {
    // The radio misheard: it echoes what it heard and does not act on it; a
    // following acknowledgement finds nothing waiting and is ignored.
    echo[4] = static_cast<std::uint8_t>(echo[4] + 1);
    ++counters_.wrong_echoes;
    pending_.reset();
  } else {
    pending_ = f;
  }
  transmit(echo);
}

void RadioSim::apply_and_reply(const Frame& f) {
  // Written by VFO to memory, the memory holds a frequency again.
  if (faults_.non_bcd_memory == state_.channel && command_name(f) == "VTOM")
    faults_.non_bcd_memory = -1;
  const bool known = apply_command(state_, f);
  ++counters_.applied;
  if (!known) ++counters_.unknown;
  const int n = reply_length(f, lengths_);
  if (applied_.size() >= kAppliedKept)
    applied_.erase(applied_.begin(), applied_.begin() + kAppliedKept / 2);
  applied_.push_back({f, sched_.now(), n});
  if (faults_.no_reply) {
    if (on_change_) on_change_();
    return;
  }

  // Record bytes N down to 1: the status byte goes last. A shorter answer
  // (Faults::short_reply) is a shorter start of the record, sent the same way.
  auto rec = state_.record();
  if (faults_.non_bcd_memory >= 0 && faults_.non_bcd_memory < 10)
    std::copy(kNonBcd.begin(), kNonBcd.end(),
              rec.begin() + kMemBlock + kBlockLength * faults_.non_bcd_memory);
  std::vector<std::uint8_t> out;
  const int count = std::max(0, n - std::max(0, faults_.short_reply));
  const bool slipped = faults_.slipped_reply && faults_.slipped_reply->strikes(command_name(f));
  const bool lost_lead =
      !slipped && faults_.lost_lead_byte && faults_.lost_lead_byte->strikes(command_name(f));
  if (slipped) out.push_back(kStrayByte);
  for (int k = lost_lead ? count - 1 : count; k >= (slipped ? 2 : 1); --k)
    out.push_back(rec[static_cast<std::size_t>(k - 1)]);
  if (lost_lead && count > 0) out.push_back(kLateStrayByte);
  for (int i = 0; i < faults_.extra_bytes; ++i) out.push_back(kExtraByte);
  if (faults_.garbage)
    for (int i = 0; i < kGarbageBytes; ++i)
      out.push_back(static_cast<std::uint8_t>(garbage_rng_() & 0xFF));
  transmit(out);

  if (on_change_) on_change_();
}

// Bytes join the transmitter's queue; an idle transmitter starts after the
// turnaround, a busy one sends them straight after what it has. Byte times sit
// on a fixed grid from the start of the burst, so that a late wake-up on a
// busy machine delays one byte instead of every byte after it.
void RadioSim::transmit(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return;
  const bool idle = txq_.empty() && !tx_timer_;
  txq_.insert(txq_.end(), bytes.begin(), bytes.end());
  if (idle) {
    next_tx_ = sched_.now() + kTurnaround;
    tx_timer_ = sched_.call_at(next_tx_, [this] { pump(); });
  }
}

void RadioSim::pump() {
  tx_timer_.reset();
  if (txq_.empty()) return;
  const std::uint8_t b = txq_.front();
  txq_.pop_front();
  // Schedule the next byte first: the sink may send bytes back at once.
  if (!txq_.empty()) {
    next_tx_ += faults_.byte_time > platform::Duration{0} ? faults_.byte_time : kByteTime;
    tx_timer_ = sched_.call_at(next_tx_, [this] { pump(); });
  }
  if (!faults_.no_answer && out_) out_(b);
}

}  // namespace rig::sim
