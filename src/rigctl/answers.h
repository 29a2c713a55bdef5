// What the rig-control server answers without the radio (the status record
// it holds, the station, fixed facts) and what a set's arguments ask of the
// radio. Pure: no exchange, no clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "common/trxcglo.h"
#include "link/commands.h"
#include "rigctl/reply.h"
#include "rigctl/request.h"

namespace rig::rigctl {

// The gets that read the status record and every set.
bool needs_radio(Op op);
// Status-record bytes a get reads (the status byte and the operating
// frequency; the mode byte too for get_mode); 0 for other commands.
std::size_t record_bytes(Op op);

// VFO A, VFO B or memory, as the record's status byte says.
link::Vfo vfo_in_use(const STRING86& update);

// A get from the record (which must hold record_bytes(op) bytes).
Outcome answer_from_record(Op op, const STRING86& update);

// Commands that never need the radio. `settings`: the client asked \chk_vfo
// first, so its state dump ends with the settings lines.
Outcome answer_locally(Op op, const Station& station, bool settings);

// A set with its arguments checked.
struct SetAction {
  Op op = Op::SetFreq;
  std::string mhz;               // set_freq: the frequency as the operator would type it
  std::uint8_t mode = 0;         // set_mode: the mode-select code (10h to 15h)
  std::optional<link::Vfo> vfo;  // set_vfo: the VFO; set_split_vfo: the transmit VFO
  bool split = false;            // set_split_vfo
};

// The action a set asks for, or the reply code it gets at once: INVALID for
// arguments that are not what the command takes, OK for a set that asks for
// nothing (the VFO in use, "currVFO").
std::variant<int, SetAction> read_set(const Request& r);

// A frequency in Hz as the set-frequency screen's entry in MHz: whole hertz,
// then the 10 Hz digits with five decimals ("14.07400"); none for a value no
// entry could hold (negative, not a number, 10 GHz and more).
std::optional<std::string> mhz_entry_of_hz(std::string_view text);

}  // namespace rig::rigctl
