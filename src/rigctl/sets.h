// What the sets ask of the radio: their arguments checked against the
// station, and their commands planned from the radio as it stands. A set on
// the transmit side (split frequency and mode) selects the other VFO, sets it
// and selects back the VFO that was in use, as Hamlib's backend for this radio
// does. Pure: no exchange, no clock.
#pragma once

#include <optional>

#include "rigctl/commands.h"
#include "rigctl/request.h"

namespace rig::rigctl {

std::optional<int> check_set_freq(const Request& r, const Station& s);
int plan_set_freq(const Request& r, const STRING86& record, Plan& out);

std::optional<int> check_set_mode(const Request& r, const Station& s);
int plan_set_mode(const Request& r, const STRING86& record, Plan& out);

std::optional<int> check_set_vfo(const Request& r, const Station& s);
int plan_set_vfo(const Request& r, const STRING86& record, Plan& out);

std::optional<int> check_set_split_vfo(const Request& r, const Station& s);
int plan_set_split_vfo(const Request& r, const STRING86& record, Plan& out);

std::optional<int> check_set_split_freq(const Request& r, const Station& s);
int plan_set_split_freq(const Request& r, const STRING86& record, Plan& out);

std::optional<int> check_set_split_mode(const Request& r, const Station& s);
int plan_set_split_mode(const Request& r, const STRING86& record, Plan& out);

std::optional<int> check_set_split_freq_mode(const Request& r, const Station& s);
int plan_set_split_freq_mode(const Request& r, const STRING86& record, Plan& out);

std::optional<int> check_set_ctcss_tone(const Request& r, const Station& s);
int plan_set_ctcss_tone(const Request& r, const STRING86& record, Plan& out);

// set_ptt: 0 unkeys; 1, 2 and 3 (Hamlib's on, on with the microphone, on
// with the data input) key.
std::optional<int> check_set_ptt(const Request& r, const Station& s);
bool ptt_keys(const Request& r);

}  // namespace rig::rigctl
