// A model of the transceiver's side of the CAT port: it echoes each command,
// waits for the acknowledgement, applies the command to its state and answers
// with the first N bytes of its status record, byte N first, paced like the
// real 4800 baud line on the scheduler's time. It can be told to misbehave.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/scheduler.h"
#include "sim/radio_state.h"

namespace rig::sim {

// A fault on the echo of one command: the command by its name
// (command_name(), or its first word: "MEMCH" for every channel select), the
// first `times` times it comes (0: every time).
struct EchoFault {
  std::string command;
  int times = 0;
  int done = 0;  // times it has struck
  bool strikes(const std::string& name);
};

// Misbehaviour on demand, for tests.
struct Faults {
  bool no_answer = false;    // swallow everything, send nothing, change nothing
  int wrong_echo_every = 0;  // every Nth command: opcode byte of the echo + 1, command dropped
  bool no_reply = false;     // echo and act, but send no status after the acknowledgement
  int short_reply = 0;       // answer with this many status bytes fewer (the record's far end)
  int extra_bytes = 0;       // send this many bytes kExtraByte after each reply
  bool garbage = false;      // after each reply, send kGarbageBytes pseudo-random bytes
  // The echo told twice: five bytes (a copy of it) before the echo itself.
  std::optional<EchoFault> doubled_echo;
  // The echo's opcode byte + 1, and the command dropped, as wrong_echo_every.
  std::optional<EchoFault> corrupt_echo;
  // A stray byte (kStrayByte) slips in before the command's reply and the
  // reply's last byte, the status byte, is lost: as many bytes as asked
  // for, after a good echo, but every one a place out.
  std::optional<EchoFault> slipped_reply;
  // The other way out of step: the reply's first byte (the record's last)
  // is lost and a stray byte (kLateStrayByte, CAT flag set) follows its
  // last, so the status byte reads as the operating frequency's first pair.
  std::optional<EchoFault> lost_lead_byte;
  // A radio slower than the line: each byte this long after the one before
  // (0: the line's own kByteTime).
  platform::Duration byte_time{0};
  // This memory's frequency field reads 8C 10 00 00, no BCD, in every
  // record until a VFO to memory writes it (-1: none).
  int non_bcd_memory = -1;
};

// What the radio has seen on the line.
struct Counters {
  long bytes_received = 0;
  long commands = 0;                 // frames taken as commands and echoed
  long applied = 0;                  // commands acknowledged and carried out
  long unknown = 0;                  // of those, commands the radio does not know
  long wrong_echoes = 0;             // echoes spoiled on purpose (Faults)
  long not_acknowledged = 0;         // commands dropped because something else followed
  long stray_acks = 0;               // acknowledgements with no command waiting
  long partial_frames = 0;           // incomplete frames dropped after kFrameTimeout
  long ignored_bytes = 0;            // bytes swallowed while no_answer is on
  std::map<std::string, long> seen;  // commands by name (command_name)
};

class RadioSim {
 public:
  using Sink = std::function<void(std::uint8_t)>;
  // Line time of one byte at 4800 baud, 1 start, 8 data, 2 stop bits.
  static constexpr platform::Duration kByteTime{2292};
  // From the last byte of a command (or acknowledgement) to the first byte of
  // the echo (or status): well inside the 55 ms and 10 ms + N x 3 ms the
  // program allows.
  static constexpr platform::Duration kTurnaround{5000};
  // A frame still incomplete this long after its first byte is dropped.
  static constexpr platform::Duration kFrameTimeout{300000};
  static constexpr std::uint8_t kExtraByte = 0xFE;
  static constexpr int kGarbageBytes = 3;
  static constexpr std::uint8_t kStrayByte = 0x00;
  static constexpr std::uint8_t kLateStrayByte = 0xC0;

  // Starts in default_state().
  RadioSim(platform::Scheduler& sched, Sink to_computer);
  ~RadioSim();
  RadioSim(const RadioSim&) = delete;
  RadioSim& operator=(const RadioSim&) = delete;

  // A byte from the computer arrives. Never sends anything itself: all output
  // is scheduled.
  void receive(std::uint8_t byte);

  RadioState& state() { return state_; }
  const RadioState& state() const { return state_; }
  Faults& faults() { return faults_; }
  ReplyLengths reply_lengths() const { return lengths_; }
  void set_reply_lengths(ReplyLengths lengths) { lengths_ = lengths; }
  const Counters& counters() const { return counters_; }

  // The commands the radio applied, in order: all of them for a test's or a
  // benchmark's run, the latest ones of a simulator left running for days
  // (the older half goes when kAppliedKept are held).
  static constexpr std::size_t kAppliedKept = 10000;
  struct Applied {
    Frame frame;
    platform::Instant at;  // when its acknowledgement was complete
    int reply_len;         // status bytes its reply length set gives the command
  };
  const std::vector<Applied>& applied() const { return applied_; }

  // Called after every applied command (for the --state dump).
  void set_on_change(std::function<void()> fn) { on_change_ = std::move(fn); }
  // The state, readable, with the counters.
  std::string to_json() const;

 private:
  void start_frame_timer();
  void frame_timed_out();
  void take_command(const Frame& f);
  void apply_and_reply(const Frame& f);
  void transmit(const std::vector<std::uint8_t>& bytes);
  void pump();

  platform::Scheduler& sched_;
  Sink out_;
  RadioState state_;
  Faults faults_;
  ReplyLengths lengths_ = ReplyLengths::Manual;
  Counters counters_;
  std::vector<Applied> applied_;
  std::function<void()> on_change_;

  std::vector<std::uint8_t> in_;  // bytes of the frame being received
  std::optional<Frame> pending_;  // echoed command waiting for its acknowledgement
  std::optional<platform::Scheduler::TimerId> frame_timer_;
  std::deque<std::uint8_t> txq_;  // bytes waiting for the transmitter
  std::optional<platform::Scheduler::TimerId> tx_timer_;
  platform::Instant next_tx_{0};  // when the transmitter's next byte is due
  std::minstd_rand garbage_rng_{767};
};

}  // namespace rig::sim
