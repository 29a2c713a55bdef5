// The keys of the configuration file that rigdesk and memfill share
// (~/.config/rigdesk/rigdesk.conf), each with the programs that read it. A
// program passes over the keys that only the other one reads, so that one
// file serves both; any other key is an error. Each key is the name of the
// program's long option that it sets.
#pragma once

#include <string_view>
#include <vector>

namespace rig {

// The file under $XDG_CONFIG_HOME (by default ~/.config).
inline constexpr std::string_view kConfigFileName = "rigdesk/rigdesk.conf";

struct ConfigKey {
  std::string_view name;
  bool rigdesk;
  bool memfill;
};

// One key a line: name, read by rigdesk, read by memfill.
inline constexpr ConfigKey kConfigKeys[] = {
    {"port", true, true},          // the serial device
    {"station", true, true},       // the fitted modules and tone encoder
    {"hold-dtr-low", true, true},  // DTR kept low
    {"hold-rts-low", true, true},  // RTS kept low
    {"quiet", true, true},         // no bell
    {"memory-file", true, false},  // F1's own file
    {"vfo-file", true, false},     // F2's own file
    {"tz-label", true, false},     // the clock's zone label
    {"utc-offset", true, false},   // the clock's hours to UTC
    {"listen", true, false},       // the rig-control server
    {"ptt", true, false},          // the line network clients key the transmitter with
    {"tx-limit", true, false},     // how long they may keep it keyed
    {"no-color", true, false},     // a monochrome screen
};

// The keys the other program reads and this one does not.
inline std::vector<std::string_view> config_keys_elsewhere(bool for_rigdesk) {
  std::vector<std::string_view> keys;
  for (const ConfigKey& k : kConfigKeys)
    if (for_rigdesk ? (!k.rigdesk && k.memfill) : (k.rigdesk && !k.memfill)) keys.push_back(k.name);
  return keys;
}

}  // namespace rig
