// Fuzz target: rigdesk --listen --ptt as a whole, on virtual time against the
// simulator, with clients that send what the input says (compound lines among
// it), in pieces, end their streams, go away mid-request, key and unkey the
// transmitter, while the operator presses menu keys and opens the status
// screen. Checks, beside the absence of a crash: the radio's commands come in
// whole CAT on/off brackets, never one inside another (so no request
// interleaved with another or with the operator's); every frequency that
// reached the radio passes the coverage test; no frequency, mode or tone
// reached it while a memory channel was in use; the program still leaves on
// F10 with CAT off and the PTT line low; once every client is gone, the
// server holds nothing for any of them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "codec/bandplan.h"
#include "codec/freq_forms.h"
#include "controller/rig.h"
#include "platform/modem_lines.h"
#include "rigctl/server.h"

using namespace rig;
using controller::testing::kF10;
using controller::testing::Rig;
using platform::ConnectionId;
using platform::ms;

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// Four client slots; a slot whose connection has gone takes a new one, as
// the listener never gives an id twice.
struct Net final : platform::Connections {
  enum class State { Free, Open, Ended };
  rigctl::Server* server = nullptr;
  State state[4] = {};
  ConnectionId id[4] = {1, 2, 3, 4};

  void send(ConnectionId, std::string_view) override {}
  void close(ConnectionId c) override { gone(c); }
  void hold(ConnectionId, bool) override {}

  void gone(ConnectionId c) {
    for (int k = 0; k < 4; ++k)
      if (id[k] == c && state[k] != State::Free) {
        state[k] = State::Free;
        id[k] += 4;
        server->closed(c);
      }
  }
  void bytes(int k, const std::string& b) {
    if (state[k] == State::Ended) return;
    if (state[k] == State::Free) {
      state[k] = State::Open;
      server->opened(id[k]);
    }
    server->received(id[k], b);
  }
  void end(int k) {
    if (state[k] != State::Open) return;
    state[k] = State::Ended;
    server->ended(id[k]);
  }
  void drop(int k) {
    if (state[k] != State::Free) gone(id[k]);
  }
};

class NoAlarm final : public FrequencyAlarm {
 public:
  void frequency_error() override {}
};

// Lines the input's bytes pick from, so that most of what is sent is the
// protocol and the rest is noise.
constexpr const char* kLines[] = {
    "f\n",
    "m\n",
    "v\n",
    "s\n",
    "t\n",
    "F 7074000\n",
    "F 145525000\n",
    "F 35000000\n",
    "F 449999990\n",
    "M USB 0\n",
    "M FM\n",
    "V VFOB\n",
    "V VFOA\n",
    "V MEM\n",
    "S 1 VFOA\n",
    "S 0\n",
    "+f\n",
    ";\\get_split_vfo\n",
    "\\dump_state\n",
    "\\chk_vfo\n",
    "T 1\n",
    "q\n",
    "F 1e9\n",
    "F -1\n",
    "f m v\n",
    "+f +m +v\r",
    "fmvst\r\n",
    "F 7074000 M USB 0 I 7076000\n",
    "I 145525000\n",
    "X LSB 0\n",
    "K 7075000 USB 0\n",
    "i x k\n",
    "T 1\n",
    "T 0\n",
    "C 885\n",
    "c\n",
    "V Main\n",
    "V Sub\n",
    "\\get_vfo_info VFOB\n",
    "\\get_rig_info\n",
    "S 1 VFOB X USB 0\n",
    "V MEM F 7074000\n",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Rig r;
  platform::RecordingModemLines ptt{r.sched};
  r.ptt_lines = &ptt;
  controller::Options o;
  o.listen = controller::ListenAddress{};
  o.ptt = controller::PttLine{"/dev/ttyPTT", platform::ModemLine::Rts};
  o.tx_limit = 5;
  r.make(o);
  r.desk->globals().station.TONEENC = true;
  Net net;
  net.server = r.desk->rigctl_server();
  net.server->attach(net);

  // Events from the input, two bytes each, from the time the menu shows.
  platform::Duration t = ms(1200);
  for (std::size_t i = 0; i + 1 < size && i < 400; i += 2) {
    const std::uint8_t op = data[i], arg = data[i + 1];
    const int k = op >> 6;
    switch (op & 0x07) {
      case 0:
      case 1:
      case 2: {
        std::string b = arg < 200 ? kLines[arg % std::size(kLines)] : std::string(1, char(arg));
        r.at(t, [&net, k, b] { net.bytes(k, b); });
        break;
      }
      case 3:
        r.at(t, [&net, k] { net.end(k); });
        break;
      case 4:
        r.at(t, [&net, k] { net.drop(k); });
        break;
      case 5:
        // The status screen ("1") holds the radio until the next key.
        r.type_at(t, std::string(1, "+-,1"[arg % 4]));
        break;
      default:
        t += ms(10) * arg;
        break;
    }
  }
  r.at(t + ms(1000), [&net] {
    for (int k = 0; k < 4; ++k) net.drop(k);
  });
  r.type_at(t + ms(8000), kF10);
  const int code = r.run();
  check(code == 0);
  check(net.server->sessions() == 0);
  check((r.radio.state().status & 0x80) == 0);
  check(!ptt.raised(platform::ModemLine::Rts));

  // Whole brackets, only frequencies the coverage passes, and nothing that
  // retunes while a memory channel is in use.
  bool cat_on = false;
  bool memory = false;
  NoAlarm quiet;
  for (const auto& a : r.radio.applied()) {
    const std::string name = sim::command_name(a.frame);
    if (name == "CATON") {
      check(!cat_on);
      cat_on = true;
    } else if (name == "CATOFF") {
      check(cat_on);
      cat_on = false;
    } else {
      check(cat_on);
    }
    if (name == "MEMORY") memory = true;
    if (name == "VFOA" || name == "VFOB") memory = false;
    if (name == "SETFREQ" || name.rfind("MODE", 0) == 0 || name == "TONE") check(!memory);
    if (name == "SETFREQ") {
      const std::uint32_t units =
          decode_freqset(std::span<const std::uint8_t, 4>(a.frame.data(), 4));
      r.desk->globals().FREQERRORFLAG = false;
      CHECKFREQ(r.desk->globals(), units / 100000.0, quiet);
      check(!r.desk->globals().FREQERRORFLAG);
    }
  }
  check(!cat_on);
  r.desk.reset();  // before the PTT lines it keys
  return 0;
}
