// radiosim's command line, described once in its option table: where to put
// the port's link and the state dump, the reply lengths, and the faults that
// make it misbehave as a real line can. It takes no positional argument and
// reads no configuration file.
#pragma once

#include <string>
#include <vector>

#include "platform/option_table.h"
#include "sim/radio_sim.h"

namespace rig::sim {

struct RadiosimOptions {
  std::string link;
  std::string state;
  Faults faults;
  ReplyLengths lengths = ReplyLengths::Manual;
  bool help = false;
  bool version = false;
};

// The option table over o: setting a row sets its field of o.
platform::OptionTable radiosim_option_table(RadiosimOptions& o);

struct RadiosimCommandLine {
  RadiosimOptions options;
  std::string error;  // not empty: a bad command line, say why in one line
};

// args without the program's name.
RadiosimCommandLine parse_radiosim_command_line(const std::vector<std::string>& args);

std::string radiosim_help_text();

}  // namespace rig::sim
