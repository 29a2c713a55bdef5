// Writes the bash completion script: the template with the three programs'
// option tables put in where it says "# @OPTION_TABLES@", so that what the
// shell offers comes from the same rows as the parsers and --help.
//   usage: completion_gen TEMPLATE OUTPUT
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "controller/options.h"
#include "loader/options.h"
#include "platform/option_table.h"
#include "sim/radiosim_options.h"

namespace {

using rig::platform::Completion;
using rig::platform::OptionTable;

// Spaces separate the entries of the valued list, so a space inside one would split it: "on off"
// becomes "on,off".
std::string commas(std::string_view words) {
  std::string out(words);
  for (char& c : out)
    if (c == ' ') c = ',';
  return out;
}

// Gives the part of a valued entry after the equals sign; the two word kinds carry their choices
// after a colon.
std::string kind(const rig::platform::OptionRow& row) {
  switch (row.completion) {
    case Completion::File:
      return "file";
    case Completion::Device:
      return "device";
    case Completion::Words:
      return "words:" + commas(row.words);
    case Completion::WordList:
      return "list:" + commas(row.words);
    case Completion::None:
      break;
  }
  return "none";
}

// Builds one arm of the shell case. A row with an empty value goes to flags; a row "speed" of kind
// Words with "1 2" becomes "--speed=words:1,2" in valued. The text lands unescaped inside double
// quotes, so names and words must be free of quotes, dollars and backquotes.
std::string program_case(const char* program, const OptionTable& table) {
  std::string flags, valued;
  for (const auto& row : table) {
    std::string& list = row.value.empty() ? flags : valued;
    if (!list.empty()) list += ' ';
    list += "--" + std::string(row.name);
    if (!row.value.empty()) list += "=" + kind(row);
  }
  return "    " + std::string(program) + ")\n      flags=\"" + flags + "\"\n      valued=\"" +
         valued + "\"\n      ;;\n";
}

// The shell strips any directory from its argument, so "/usr/bin/memfill" matches memfill. The
// text ends without a newline because what follows the marker in the template supplies it.
std::string tables() {
  rig::controller::Options rigdesk;
  rig::loader::Options memfill;
  rig::sim::RadiosimOptions radiosim;
  return "# Generated from the programs' option tables: the flags, and the options\n"
         "# that take a value, each with how its value is completed.\n"
         "_rigdesk_option_table() {\n"
         "  case ${1##*/} in\n" +
         program_case("rigdesk", rig::controller::option_table(rigdesk)) +
         program_case("memfill", rig::loader::option_table(memfill)) +
         program_case("radiosim", rig::sim::radiosim_option_table(radiosim)) +
         "    *) flags=\"\" valued=\"\" ;;\n"
         "  esac\n"
         "}";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: completion_gen TEMPLATE OUTPUT\n");
    return 64;
  }
  std::ifstream in(argv[1]);
  std::stringstream text;
  text << in.rdbuf();
  std::string script = text.str();
  const std::string marker = "# @OPTION_TABLES@";
  const auto at = script.find(marker);
  // A template that cannot be opened also ends here, before the output is opened, so an existing
  // output file stays untouched.
  if (!in || at == std::string::npos) {
    std::fprintf(stderr, "completion_gen: %s has no line %s\n", argv[1], marker.c_str());
    return 65;
  }
  script.replace(at, marker.size(), tables());
  std::ofstream out(argv[2]);
  out << script;
  // Closing flushes the buffer, so a write that fails only then still shows in the test below, as
  // does a failed open.
  out.close();
  if (!out) {
    std::fprintf(stderr, "completion_gen: cannot write %s\n", argv[2]);
    return 73;
  }
  return 0;
}
