// The radio check of --check and its report.
#include "controller/radio_check.h"

#include <cstdio>

#include "datafiles/radio_memories.h"
#include "link/serial_driver.h"
#include "link/status_record.h"
#include "platform/printable.h"

namespace rig::controller {
namespace {

// After each exchange: time for bytes the radio sends beyond its reply to
// come in, so that they are told apart from the next exchange's echo (about
// twenty byte times at 4800 baud 8N2).
constexpr platform::Duration kAfterExchange = platform::ms(50);

// Keeps every byte from the radio, with its time, under the exchange in hand.
class RecordingLine final : public platform::SerialLine {
 public:
  // Only references are kept, so the list and the flag must outlive this object. check_radio
  // declares both before it, and flipping its flag there takes effect on the very next byte.
  RecordingLine(platform::SerialLine& inner, const platform::Scheduler& sched,
                std::vector<SeenExchange>& seen, const bool& recording)
      : inner_(inner), sched_(sched), seen_(seen), recording_(recording) {}
  void send(std::uint8_t byte) override { inner_.send(byte); }
  // Wraps the caller's sink so that a byte is noted first and then passed on. An empty sink goes
  // through as empty: wrapped, it would look like a real one to the inner line and throw when
  // called.
  void set_sink(Sink sink) override {
    if (!sink) {
      inner_.set_sink(nullptr);
      return;
    }
    inner_.set_sink([this, sink = std::move(sink)](std::uint8_t b) {
      // Bytes can come before the first exchange is listed, and back() on an empty vector is
      // undefined. Such bytes still reach the sink.
      if (recording_ && !seen_.empty()) {
        // Both vectors grow together, so received_at[i] is the time of received[i]; ms_per_byte
        // depends on that.
        seen_.back().received.push_back(b);
        seen_.back().received_at.push_back(sched_.now());
      }
      sink(b);
    });
  }
  bool lost() const override { return inner_.lost(); }
  std::string lost_reason() const override { return inner_.lost_reason(); }
  void begin_exchange(std::string_view command) override { inner_.begin_exchange(command); }
  void remark_exchange(std::string_view remark) override { inner_.remark_exchange(remark); }
  void end_exchange(const platform::ExchangeReport& report) override {
    inner_.end_exchange(report);
  }

 private:
  platform::SerialLine& inner_;
  const platform::Scheduler& sched_;
  std::vector<SeenExchange>& seen_;
  const bool& recording_;
};

class Recorder final : public link::ExchangeReporter {
 public:
  Recorder(std::vector<SeenExchange>& seen, const bool& recording)
      : seen_(seen), recording_(recording) {}
  // Files the failure under the newest exchange. There is no check for an empty list, so an entry
  // must be pushed before anything is sent while recording is on.
  void exchange_failed(const TRXCGLO&, const link::ExchangeFailure& f) override {
    if (recording_) seen_.back().failure = f;
  }

 private:
  std::vector<SeenExchange>& seen_;
  const bool& recording_;
};

// Formats up to n bytes starting at from, clipped at the end of the data: asked for 5 of the 3
// bytes 0A 1B 2C, it gives "0A 1B 2C". Callers can thus ask for a whole echo when less arrived.
std::string hex(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t n) {
  std::string out;
  for (std::size_t i = from; i < from + n && i < bytes.size(); ++i) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X", bytes[i]);
    out += (out.empty() ? "" : " ") + std::string(b);
  }
  return out;
}

std::string frame_hex(const STRING5& frame) {
  std::vector<std::uint8_t> bytes;
  // Frame bytes are numbered from 1 to length() inclusive, unlike the vector's.
  for (std::size_t i = 1; i <= frame.length(); ++i) bytes.push_back(frame.byte(i));
  return hex(bytes, 0, bytes.size());
}

std::string plain_name(std::string_view command) {
  if (command == "CATON") return "CAT on";
  if (command == "CATOFF") return "CAT off";
  return std::string(command);
}

// The tests follow the course of an exchange: the three echo failures return first, so "echo
// right" is reached only past them, and a missing reply is told after it.
std::string exchange_line(const SeenExchange& x) {
  using K = link::ExchangeFailure::Kind;
  std::string name = plain_name(x.command.name);
  // Pads the name to a column of nine: "CAT off" gets two blanks, "ACLR" five. A longer name would
  // be cut.
  name.resize(9, ' ');
  std::string line = "  " + name;
  const auto echo = static_cast<std::size_t>(link::kEchoLength);
  if (x.failure && x.failure->kind == K::NoAnswer)
    return line + "no answer: no echo byte came back";
  if (x.failure && x.failure->kind == K::ShortEcho)
    return line + "short echo: " + std::to_string(x.failure->arrived) + " of 5 bytes (" +
           hex(x.received, 0, echo) + ")";
  if (x.failure && x.failure->kind == K::WrongEcho)
    return line + "wrong echo: sent " + frame_hex(x.command.frame) + ", came back " +
           hex(x.received, 0, echo);
  line += "echo right; ";
  if (x.failure && x.failure->kind == K::NoReply)
    return line + "no status byte after the acknowledgement (" + std::to_string(x.command.reply) +
           " asked)";
  line +=
      std::to_string(x.reply) + " status bytes back (" + std::to_string(x.command.reply) + " asked";
  if (x.command.documented_short != 0)
    line += "; the radio's manual lists " + std::to_string(x.command.documented_short);
  line += ")";
  // At 8N2 a byte takes 11 bits, so 4800 baud gives about 2.29 ms a byte when the radio sends
  // without gaps.
  if (const auto per = x.ms_per_byte()) {
    char t[32];
    std::snprintf(t, sizeof t, ", %.2f ms a byte", *per);
    line += t;
  }
  if (x.extra() > 0) line += "; then " + std::to_string(x.extra()) + " bytes more";
  return line;
}

// The radio's frequency, mode and VFO, only from a whole record (86 bytes)
// that came in an exchange that went as it should: a short, misaligned or
// unconfirmed reply holds bytes that may be anything. Without one, what did
// come is said instead.
std::string radio_line(const CheckReport& r) {
  namespace rec = link::record;
  // Goes from the newest exchange back, so the report shows the latest state that can be relied
  // on.
  for (auto it = r.exchanges.rbegin(); it != r.exchanges.rend(); ++it) {
    const STRING86& u = it->record;
    // as_it_should also accepts the shorter documented reply, so the full length is checked
    // separately. CAT on's record is passed over too when its own fields show it out of step,
    // although its count was right.
    if (!it->as_it_should() || it->reply != rec::kLength ||
        static_cast<int>(u.length()) != rec::kLength ||
        (&*it == &r.exchanges.front() && !r.cat_on_fault().empty()))
      continue;
    const std::uint32_t f = rec::freq_at(u, rec::OPFREQ);
    char freq[32];
    // The value counts units of 10 Hz: 1425000 prints as 14.25000 MHz. The padding to five digits
    // matters, as 700500 must read 7.00500 and not 7.500.
    std::snprintf(freq, sizeof freq, "%u.%05u MHz", f / 100000, f % 100000);
    std::string what;
    // The memory flag is tested first; while it is set, the VFO flag is not looked at.
    const bool memory = rec::flag_set(u, rec::flag::MEMR);
    const int channel = rec::channel_number(u);
    if (memory)
      what = channel < rec::kChannels ? "memory " + std::to_string(channel)
                                      : "a memory channel numbered " + std::to_string(channel);
    else
      what = rec::flag_set(u, rec::flag::VFO) ? "VFO B" : "VFO A";
    const std::uint8_t byte = u.byte(static_cast<std::size_t>(rec::active_mode_pos(u)));
    // Indexed by the value of rec::Mode, so the order here must match that enumeration.
    // names_a_mode guards the index, and a byte that fails it is shown in hex instead.
    static constexpr const char* kModes[] = {"LSB", "USB", "CW", "AM", "FM", "FSK"};
    const rec::Mode m = rec::mode_of(byte);
    char unknown[48];
    std::snprintf(unknown, sizeof unknown, " (mode byte %02X names no mode)", byte);
    const std::string mode =
        rec::names_a_mode(m) ? std::string(" ") + kModes[static_cast<int>(m)] : unknown;
    return "The radio is on " + std::string(freq) + mode + ", " + what + ".";
  }
  // Failed exchanges are left out. The comparison is strict, so on a tie the earlier exchange is
  // named, and from stays null when no reply had a byte.
  int longest = 0;
  const SeenExchange* from = nullptr;
  for (const SeenExchange& x : r.exchanges)
    if (!x.failure && x.reply > longest) {
      longest = x.reply;
      from = &x;
    }
  std::string out =
      "No status record came back as it should (86 bytes after a right echo, with\n"
      "nothing after them), so the radio's frequency and mode are unknown.\n";
  if (from)
    out += "The longest reply was " + std::to_string(longest) + " bytes, after " +
           plain_name(from->command.name) + ".";
  else
    out += "No status byte came at all.";
  return out;
}

}  // namespace

int SeenExchange::extra() const {
  // After a failure, up to one echo's length of bytes counts as the echo and the rest as extra: 7
  // received gives 2. After a success the reply is taken off too: 93 received with a reply of 86
  // also gives 2.
  const int taken = (failure ? std::min<int>(link::kEchoLength, static_cast<int>(received.size()))
                             : link::kEchoLength + reply);
  // Fewer bytes than expected give 0, not a negative count.
  return std::max(0, static_cast<int>(received.size()) - taken);
}

bool SeenExchange::as_it_should() const {
  // A documented_short of 0 means that none is listed. Without that test, a reply of no bytes
  // would match it and pass.
  const bool length = reply == command.reply ||
                      (command.documented_short != 0 && reply == command.documented_short);
  return !failure && length && extra() == 0;
}

std::optional<double> SeenExchange::ms_per_byte() const {
  const auto first = static_cast<std::size_t>(link::kEchoLength);
  // Besides ruling out a division by zero, this keeps both indexes below within received_at.
  if (failure || reply < 2 || received_at.size() < first + static_cast<std::size_t>(reply))
    return std::nullopt;
  // The echo is skipped, and n bytes have n - 1 gaps between them: for 86 bytes, entries 5 to 90
  // spanning 187 ms give 187 / 85 = 2.2 ms.
  const auto span = received_at[first + static_cast<std::size_t>(reply) - 1] - received_at[first];
  return std::chrono::duration<double, std::milli>(span).count() / (reply - 1);
}

std::string CheckReport::cat_on_fault() const {
  // An empty result can also mean that CAT on was not judged because it failed; ok() catches that
  // case in its loop over the exchanges.
  if (exchanges.empty() || exchanges.front().command.frame != CATON ||
      !exchanges.front().as_it_should())
    return {};
  return datafiles::record_fault(exchanges.front().record);
}

bool CheckReport::ok() const {
  // A full run lists exactly three exchanges. Retries of CAT off are not among them, so a retry
  // that went through does not mend the failure recorded before it.
  if (!lost.empty() || exchanges.size() != 3 || !cat_on_fault().empty()) return false;
  for (const SeenExchange& x : exchanges)
    if (!x.as_it_should()) return false;
  return true;
}

CheckReport check_radio(TRXCGLO& g, platform::SerialLine& line, platform::Scheduler& sched,
                        std::string port) {
  CheckReport r;
  r.port = std::move(port);
  bool on_record = true;
  RecordingLine recording(line, sched, r.exchanges, on_record);
  Recorder recorder(r.exchanges, on_record);
  link::CatLink cat{link::Port{g, recording, sched}, recorder, true};
  link::OpenPort open(cat.port);
  auto exchange = [&](const link::CatCommand& c) {
    // The entry goes in before the send, because the recording line and the recorder both write to
    // the last one. If the port is lost in CATSEND, it stays with a reply of 0 and the bytes seen
    // so far.
    r.exchanges.push_back(SeenExchange{c, {}, {}, std::nullopt, 0, {}});
    const bool ok = link::CATSEND(cat, c);
    // Late bytes must arrive while this entry is still the last; otherwise they would be filed
    // under the next exchange.
    sched.pause(kAfterExchange);
    SeenExchange& x = r.exchanges.back();
    // The length counts only after a success, since a failed exchange has no reply of its own to
    // measure.
    x.reply = ok ? static_cast<int>(g.UPDATE.length()) : 0;
    x.record = g.UPDATE;
    // What came beyond the reply is told, not left to spoil the next echo.
    link::FLUSHBUFFER(g);
    return ok;
  };
  try {
    try {
      // The results of CAT on and ACLR are not tested: a failure in one does not stop the next, so
      // the report can compare them, and CAT off is still sent.
      exchange(link::cmd::CATON);
      exchange(link::cmd::ACLR);
    } catch (const platform::StopRequested&) {
      // The radio is not to be left in CAT mode.
      sched.begin_shutdown();
      // CAT off gets its own entry here as well, so that its bytes and any failure are not added
      // to those of the interrupted exchange.
      r.exchanges.push_back(SeenExchange{link::cmd::CATOFF, {}, {}, std::nullopt, 0, {}});
      link::CATSEND(cat, link::cmd::CATOFF);
      throw;
    }
    if (!exchange(link::cmd::CATOFF)) {
      // Recording stops before the retries. Their bytes would otherwise be added to the first CAT
      // off's entry, raise its extra() and replace its failure.
      on_record = false;
      r.cat_off_retried = true;
      r.cat_off_confirmed = link::retry_cat_off(cat, link::cmd::CATOFF);
    }
  } catch (const link::PortLost& e) {
    // The exchanges made before the loss stay in the report. format_check and ok() take a
    // non-empty text here as the sign of a lost port.
    r.lost = e.what();
  }
  return r;
}

std::string format_check(const CheckReport& r) {
  const std::string port = platform::printable(r.port);
  std::string out =
      "Checking the radio on " + port + ", at 4800 baud, 8 data bits, no parity, 2 stop bits:\n";
  for (const SeenExchange& x : r.exchanges) out += exchange_line(x) + "\n";
  if (r.cat_off_retried && r.lost.empty())
    out += r.cat_off_confirmed
               ? "  CAT off went again once the line was quiet: the radio confirmed it.\n"
               : "  CAT off went again " + std::to_string(link::kCatOffRetries) +
                     " times: the radio never confirmed it, and may still\n"
                     "  be in CAT mode.\n";
  // A lost port ends the report here, without the radio's state or a verdict, and the outcome of
  // CAT off is told in this branch instead.
  if (!r.lost.empty()) {
    out += "The serial port went away during the check (" + platform::printable(r.lost) +
           "): is the USB adapter plugged in firmly? rigdesk --list-ports lists the ports.\n";
    // Only a CAT off the radio answered leaves it out of CAT mode.
    const bool off = r.cat_off_confirmed ||
                     (!r.exchanges.empty() && r.exchanges.back().command.frame == CATOFF &&
                      r.exchanges.back().as_it_should());
    if (!off) out += "Nothing could turn CAT off: the radio may still be in CAT mode.\n";
    return out;
  }
  if (const std::string radio = radio_line(r); !radio.empty()) out += radio + "\n";
  if (r.ok()) {
    out +=
        "The radio answered as it should, and CAT is off again: rigdesk and memfill will "
        "work on this port.\n";
    return out;
  }
  using K = link::ExchangeFailure::Kind;
  // silent starts true and needs NoAnswer from every exchange; the others start false and are set
  // by a single case. Several can hold at once, and each then prints its own advice.
  bool silent = true, garbled = false, no_reply = false, lengths = false, any_reply = false;
  for (const SeenExchange& x : r.exchanges) {
    // Without a failure kind is empty and equals no enumerator, so one exchange that succeeded is
    // enough to clear silent.
    const auto kind = x.failure ? std::optional<K>(x.failure->kind) : std::nullopt;
    silent = silent && kind == K::NoAnswer;
    garbled = garbled || kind == K::WrongEcho || kind == K::ShortEcho || x.extra() > 0;
    no_reply = no_reply || kind == K::NoReply;
    any_reply = any_reply || x.reply > 0;
    lengths = lengths || (!kind && !x.as_it_should());
  }
  // A record out of step has the right count and so need not set any flag above, which is why it
  // has its own entry in the advice.
  const std::string out_of_step = r.cat_on_fault();
  // Echoes with never a status byte may be the cable's own; a radio that
  // did send status bytes elsewhere is there, and its replies fall short.
  const bool echo_only = no_reply && !any_reply;
  // If CAT on gets only an echo but ACLR brings status bytes, the radio is there: the fault is
  // reported as one of length, not as a cable echoing by itself.
  lengths = lengths || (no_reply && any_reply);
  if (silent) {
    out += "Nothing answered on " + port +
           ". Check that:\n"
           "  - the radio is switched on;\n"
           "  - the CAT cable is plugged into the radio's CAT socket and into this port;\n"
           "  - this is the radio's port: rigdesk --list-ports lists the ports, with the\n"
           "    stable name of a USB adapter to give to --port or to put in the\n"
           "    configuration file (port = ...);\n"
           "  - no other program uses the radio's port meanwhile.\n";
  } else {
    out += "The radio did not answer as it should on " + port + ":\n";
    if (!out_of_step.empty())
      out += "  - " + out_of_step +
             ":\n    a byte was lost or added on the line: check the cable and its level\n"
             "    converter, and that no other program uses the port;\n";
    if (garbled)
      out +=
          "  - echoes that differ from what was sent, or bytes beyond the reply: check the\n"
          "    cable and its level converter, and that no other program uses the port;\n";
    if (echo_only)
      out +=
          "  - an echo but no status record: the echo may be the cable's own (an interface\n"
          "    that loops the computer's bytes back) while the radio is off or not\n"
          "    connected: check that the radio is on and its CAT cable is in;\n";
    if (lengths)
      out +=
          "  - a reply of another length than the radio's: is this an FT-767GX? rigdesk\n"
          "    --list-ports lists the ports;\n";
  }
  out +=
      "(A port this user may not open is refused before the check: join the group\n"
      "'dialout', sudo usermod -aG dialout $USER, and log in again.)\n";
  return out;
}

}  // namespace rig::controller
