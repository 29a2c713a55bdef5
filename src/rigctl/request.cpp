#include "rigctl/request.h"

#include <algorithm>
#include <cctype>

namespace rig::rigctl {

namespace {

constexpr int kAny = kMaxArgs;

// The commands that loggers send in practice, and the rest of rigctld's set
// so that a client asking for them learns they are not implemented rather
// than that they do not exist.
const std::vector<Command> kCommands = {
    {'f', "get_freq", Op::GetFreq, 0, 0},
    {'F', "set_freq", Op::SetFreq, 1, 1},
    {'m', "get_mode", Op::GetMode, 0, 0},
    {'M', "set_mode", Op::SetMode, 1, 2},
    {'v', "get_vfo", Op::GetVfo, 0, 0},
    {'V', "set_vfo", Op::SetVfo, 1, 1},
    {'s', "get_split_vfo", Op::GetSplitVfo, 0, 0},
    {'S', "set_split_vfo", Op::SetSplitVfo, 1, 2},
    {'t', "get_ptt", Op::GetPtt, 0, 0},
    {0, "dump_state", Op::DumpState, 0, 0},
    {0, "chk_vfo", Op::ChkVfo, 0, 0},
    {0, "get_powerstat", Op::GetPowerstat, 0, 0},
    {'_', "get_info", Op::GetInfo, 0, 0},
    {0, "get_lock_mode", Op::GetLockMode, 0, 0},
    {'q', "quit", Op::Quit, 0, 0},
    {'Q', "quit", Op::Quit, 0, 0},
    {'T', "set_ptt", Op::NotImplemented, 0, kAny},
    {0, "set_powerstat", Op::NotImplemented, 0, kAny},
    {'L', "set_level", Op::NotImplemented, 0, kAny},
    {'l', "get_level", Op::NotImplemented, 0, kAny},
    {'U', "set_func", Op::NotImplemented, 0, kAny},
    {'u', "get_func", Op::NotImplemented, 0, kAny},
    {'P', "set_parm", Op::NotImplemented, 0, kAny},
    {'p', "get_parm", Op::NotImplemented, 0, kAny},
    {'I', "set_split_freq", Op::NotImplemented, 0, kAny},
    {'i', "get_split_freq", Op::NotImplemented, 0, kAny},
    {'X', "set_split_mode", Op::NotImplemented, 0, kAny},
    {'x', "get_split_mode", Op::NotImplemented, 0, kAny},
    {'K', "set_split_freq_mode", Op::NotImplemented, 0, kAny},
    {'k', "get_split_freq_mode", Op::NotImplemented, 0, kAny},
    {'J', "set_rit", Op::NotImplemented, 0, kAny},
    {'j', "get_rit", Op::NotImplemented, 0, kAny},
    {'Z', "set_xit", Op::NotImplemented, 0, kAny},
    {'z', "get_xit", Op::NotImplemented, 0, kAny},
    {'N', "set_ts", Op::NotImplemented, 0, kAny},
    {'n', "get_ts", Op::NotImplemented, 0, kAny},
    {'R', "set_rptr_shift", Op::NotImplemented, 0, kAny},
    {'r', "get_rptr_shift", Op::NotImplemented, 0, kAny},
    {'O', "set_rptr_offs", Op::NotImplemented, 0, kAny},
    {'o', "get_rptr_offs", Op::NotImplemented, 0, kAny},
    {'C', "set_ctcss_tone", Op::NotImplemented, 0, kAny},
    {'c', "get_ctcss_tone", Op::NotImplemented, 0, kAny},
    {'D', "set_dcs_code", Op::NotImplemented, 0, kAny},
    {'d', "get_dcs_code", Op::NotImplemented, 0, kAny},
    {'E', "set_mem", Op::NotImplemented, 0, kAny},
    {'e', "get_mem", Op::NotImplemented, 0, kAny},
    {'H', "set_channel", Op::NotImplemented, 0, kAny},
    {'h', "get_channel", Op::NotImplemented, 0, kAny},
    {'B', "set_bank", Op::NotImplemented, 0, kAny},
    {'G', "vfo_op", Op::NotImplemented, 0, kAny},
    {'g', "scan", Op::NotImplemented, 0, kAny},
    {'A', "set_trn", Op::NotImplemented, 0, kAny},
    {'a', "get_trn", Op::NotImplemented, 0, kAny},
    {'Y', "set_ant", Op::NotImplemented, 0, kAny},
    {'y', "get_ant", Op::NotImplemented, 0, kAny},
    {'*', "reset", Op::NotImplemented, 0, kAny},
    {'b', "send_morse", Op::NotImplemented, 0, kAny},
    {'w', "send_cmd", Op::NotImplemented, 0, kAny},
    {'1', "dump_caps", Op::NotImplemented, 0, kAny},
    {'2', "power2mW", Op::NotImplemented, 0, kAny},
    {'4', "mW2power", Op::NotImplemented, 0, kAny},
    {0, "get_dcd", Op::NotImplemented, 0, kAny},
    {0, "send_dtmf", Op::NotImplemented, 0, kAny},
    {0, "recv_dtmf", Op::NotImplemented, 0, kAny},
    {0, "set_ctcss_sql", Op::NotImplemented, 0, kAny},
    {0, "get_ctcss_sql", Op::NotImplemented, 0, kAny},
    {0, "set_dcs_sql", Op::NotImplemented, 0, kAny},
    {0, "get_dcs_sql", Op::NotImplemented, 0, kAny},
    {0, "set_lock_mode", Op::NotImplemented, 0, kAny},
    {0, "get_vfo_info", Op::NotImplemented, 0, kAny},
    {0, "get_rig_info", Op::NotImplemented, 0, kAny},
    {0, "set_clock", Op::NotImplemented, 0, kAny},
    {0, "get_clock", Op::NotImplemented, 0, kAny},
    {0, "set_vfo_opt", Op::NotImplemented, 0, kAny},
};

bool blank(char c) {
  return c == ' ' || c == '\t';
}

// Punctuation that stands for something else at the start of a line: the
// long-name backslash, help, get_info, a comment, reset.
bool extended_marker(char c) {
  return std::ispunct(static_cast<unsigned char>(c)) && c != '\\' && c != '?' && c != '_' &&
         c != '#' && c != '*';
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && blank(s[i])) ++i;
    std::size_t j = i;
    while (j < s.size() && !blank(s[j])) ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace

const std::vector<Command>& commands() {
  return kCommands;
}

const Command* find_short(char name) {
  if (name == 0) return nullptr;
  auto it = std::find_if(kCommands.begin(), kCommands.end(),
                         [name](const Command& c) { return c.short_name == name; });
  return it == kCommands.end() ? nullptr : &*it;
}

const Command* find_long(std::string_view name) {
  if (name.empty()) return nullptr;
  auto it = std::find_if(kCommands.begin(), kCommands.end(),
                         [name](const Command& c) { return c.long_name == name; });
  return it == kCommands.end() ? nullptr : &*it;
}

Request parse_line(std::string_view line) {
  using S = Request::Status;
  Request r;
  if (line.find('\0') != std::string_view::npos) {
    r.status = S::Bad;
    return r;
  }
  std::size_t i = 0;
  while (i < line.size() && blank(line[i])) ++i;
  line.remove_prefix(i);
  if (line.empty() || line.front() == '#') return r;
  if (extended_marker(line.front())) {
    r.separator = line.front() == '+' ? '\n' : line.front();
    line.remove_prefix(1);
  }

  auto w = words(line);
  if (w.empty()) {
    r.status = S::Unknown;
    return r;
  }
  const std::string_view name = w.front();
  if (name.front() == '\\')
    r.command = find_long(name.substr(1));
  else if (name.size() == 1)
    r.command = find_short(name.front());
  if (!r.command) {
    r.status = S::Unknown;
    return r;
  }
  const int n = static_cast<int>(w.size()) - 1;
  r.status = n < r.command->min_args || n > r.command->max_args ? S::BadArguments : S::Ok;
  for (std::size_t k = 1; k < w.size() && k <= kMaxArgs; ++k) r.args.emplace_back(w[k]);
  return r;
}

}  // namespace rig::rigctl
