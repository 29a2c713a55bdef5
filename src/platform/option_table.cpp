// The scan of a command line over an option table, and the table's --help.
#include "platform/option_table.h"

#include <optional>

#include "platform/help_text.h"
#include "platform/printable.h"

namespace rig::platform {
namespace {

// Turns argument words into table rows with their values, applies them, and prints the table as
// help. scan_arguments() resolves each long option through match() and records it in order,
// stopping at the first error; set_given() later walks that record and calls the rows' setters.
// The caller looks at error between the two, since set_given() does not, and the options recorded
// before an error are still in the list.
constexpr std::size_t kHelpColumn = 24;

// The row a "--name" stands for: the exact name, else the one name it is
// the start of. error says why there is none.
const OptionRow* match(const OptionTable& table, std::string_view name, std::string& error) {
  // The exact name is tried first, so an option whose name begins another's ("port" beside
  // "port-speed") is not ambiguous.
  if (const OptionRow* exact = find_option(table, name)) return exact;
  std::vector<const OptionRow*> starting;
  // An empty name, as "--=x" gives, would be the start of every row, so it is kept from matching
  // here and ends as unknown.
  for (const OptionRow& row : table)
    if (!name.empty() && row.name.starts_with(name)) starting.push_back(&row);
  if (starting.size() == 1) return starting.front();
  if (starting.empty()) {
    error = "unknown option '--" + printable(name) + "'";
  } else {
    std::string names;
    for (const OptionRow* row : starting)
      names += (names.empty() ? "--" : ", --") + std::string(row->name);
    error = "option '--" + printable(name) + "' is ambiguous (" + names + ")";
  }
  return nullptr;
}

}  // namespace

const OptionRow* find_option(const OptionTable& table, std::string_view name) {
  for (const OptionRow& row : table)
    if (row.name == name) return &row;
  return nullptr;
}

bool ScannedArguments::has(std::string_view name) const {
  for (const GivenOption& g : given)
    if (g.row->name == name) return true;
  return false;
}

// "" also comes back for a flag and for an option not given; has() tells these apart.
std::string ScannedArguments::value_of(std::string_view name) const {
  std::string value;
  for (const GivenOption& g : given)
    if (g.row->name == name) value = g.value;
  return value;
}

ScannedArguments scan_arguments(const OptionTable& table, std::span<const std::string> args,
                                ScanRules rules) {
  ScannedArguments r;
  bool options_done = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // "--" itself is only two characters long, so it is no long option and reaches the test for
    // the end of the options below.
    const bool long_option = a.size() > 2 && a.starts_with("--");
    if (options_done || a == "-" || (!long_option && a != "--" && !a.starts_with("-"))) {
      r.positional.push_back(a);
      continue;
    }
    if (a == "--") {
      options_done = true;
      continue;
    }
    if (!long_option) {
      if (rules.dash_words_are_positional) {
        r.positional.push_back(a);
        continue;
      }
      r.error = "unknown option '" + printable(a) + "' (the options are long ones: --help)";
      return r;
    }
    std::string_view name = std::string_view(a).substr(2);
    std::optional<std::string> value;
    // Only the first '=' splits: "--name=a=b" has the value "a=b". "--name=" has an empty value,
    // which still counts as given, so the next word is not taken for it.
    if (const auto eq = name.find('='); eq != std::string_view::npos) {
      value = std::string(name.substr(eq + 1));
      name = name.substr(0, eq);
    }
    const OptionRow* row = match(table, name, r.error);
    if (!row) return r;
    const std::string dashed = "--" + std::string(row->name);
    if (row->value.empty()) {
      if (value) {
        r.error = dashed + " takes no value";
        return r;
      }
      r.given.push_back({row, ""});
      continue;
    }
    if (!value) {
      // The next word is the value whatever it looks like, as getopt_long
      // takes it: "--utc-offset -1".
      if (i + 1 >= args.size()) {
        r.error = dashed + " needs a value (" + dashed + " " + std::string(row->value) + ")";
        return r;
      }
      // Stepping i here keeps the loop from scanning the value again as a word of its own; even
      // "--" is consumed this way.
      value = args[++i];
    }
    r.given.push_back({row, *value});
  }
  return r;
}

std::string set_given(const ScannedArguments& scanned) {
  for (const GivenOption& g : scanned.given) {
    if (!g.row->set) continue;
    // Options set before the refused one stay set.
    if (std::string why = g.row->set(g.value); !why.empty())
      return "--" + std::string(g.row->name) + " " + why;
  }
  return "";
}

std::string options_help(const OptionTable& table) {
  std::string out;
  for (const OptionRow& row : table) {
    std::string lead = "  --" + std::string(row.name);
    if (!row.value.empty()) lead += " " + std::string(row.value);
    out += hanging_paragraph(lead, row.help, kHelpColumn);
  }
  return out;
}

std::function<std::string(const std::string&)> sets(bool& flag) {
  return [&flag](const std::string&) {
    flag = true;
    return std::string();
  };
}

std::function<std::string(const std::string&)> sets_text(std::string& text, const char* needs) {
  return [&text, needs](const std::string& v) {
    if (v.empty()) return std::string(needs);
    text = v;
    return std::string();
  };
}

}  // namespace rig::platform
