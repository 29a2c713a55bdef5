// The option rows rigdesk and memfill share, word for word: the same option
// does the same in both, and --help, the manuals and the completion say so
// alike.
#pragma once

#include <string>

#include "platform/option_table.h"

namespace rig {

// The row's setter writes into file when the option is applied, so file has to outlive the row;
// the same holds for the variable handed to each function below. The row leaves in_config unset
// and kConfigKeys has no "config", so a configuration file cannot name another one.
inline platform::OptionRow config_option(std::string& file) {
  return {.name = "config",
          .value = "FILE",
          .help =
              "read the settings from FILE instead of $XDG_CONFIG_HOME/rigdesk/rigdesk.conf "
              "(~/.config/rigdesk/rigdesk.conf)",
          .completion = platform::Completion::File,
          .set = platform::sets_text(file, "needs a file name")};
}

// Given on the command line alone: like --config it has no in_config and no entry in kConfigKeys.
inline platform::OptionRow trace_option(std::string& file) {
  return {.name = "trace",
          .value = "FILE",
          .help = "write every byte on the line, with its time, to FILE",
          .completion = platform::Completion::File,
          .set = platform::sets_text(file, "needs a file name")};
}

// A row with in_config needs its name in kConfigKeys too, where this one is marked as read by both
// programs.
inline platform::OptionRow hold_dtr_low_option(bool& hold) {
  return {.name = "hold-dtr-low",
          .help = "keep DTR low while the port is open",
          .in_config = true,
          .set = platform::sets(hold)};
}

inline platform::OptionRow hold_rts_low_option(bool& hold) {
  return {.name = "hold-rts-low",
          .help = "keep RTS low while the port is open",
          .in_config = true,
          .set = platform::sets(hold)};
}

inline platform::OptionRow list_ports_option(bool& list) {
  return {.name = "list-ports",
          .help =
              "list the serial ports: what each is, its stable name, whether you may open it "
              "and whether it is in use",
          .set = platform::sets(list)};
}

}  // namespace rig
