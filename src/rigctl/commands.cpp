/*
 * Holds the protocol's command table and the lookups into it. Small builders fill the columns that
 * a kind of command shares, and rows that fit none of them, such as set_ptt and quit, are written
 * out in full. A name is looked up by find_short or find_long, and the row found supplies the
 * functions to call and the limits to check first. station_has then tells whether the row's need
 * is met, and missing_code gives the number to answer when it is not.
 */
#include "rigctl/commands.h"

#include <algorithm>

#include "rigctl/answers.h"
#include "rigctl/errors.h"
#include "rigctl/sets.h"

namespace rig::rigctl {

namespace {

using K = Kind;
constexpr int kRest = kRestOfLine;

// A local command takes no arguments and asks for no record bytes. That lets get_powerstat run
// before the first record has arrived, which is the very case it tests for.
Command local(char s, std::string_view l, Outcome (*answer)(const Facts&)) {
  return {s, l, K::Local, 0, 0, 0, false, Needs::Nothing, answer, nullptr, nullptr};
}
// bytes must cover everything the answer function reads from the record, or the answer could be
// built from bytes not yet received. max_args is 0 except for get_vfo_info, which takes an
// optional VFO.
Command get(char s, std::string_view l, int bytes, Outcome (*answer)(const Facts&),
            Needs needs = Needs::Nothing, int max_args = 0) {
  return {s, l, K::Get, 0, max_args, bytes, false, needs, answer, nullptr, nullptr};
}
// bytes stays 0 for a set that always goes to the radio. Only set_vfo and set_split_vfo give 5,
// because an empty plan from them means the radio already stands as asked. Both also pass false
// for tunes, as they choose a VFO and do not retune one.
Command set(char s, std::string_view l, int min_args, int max_args, bool tunes,
            std::optional<int> (*check)(const Request&, const Station&),
            int (*plan)(const Request&, const STRING86&, Plan&), Needs needs = Needs::Nothing,
            int bytes = 0) {
  // The values are matched to the members of Command by position, so a member added or moved there
  // must be followed in each builder and in the rows written out in full.
  return {s, l, K::Set, min_args, max_args, bytes, tunes, needs, nullptr, check, plan};
}
// Known to rigctld, taking its arguments as rigctld does, but not something
// this radio can do.
Command none(char s, std::string_view l, int args) {
  // args is only the upper limit; the minimum stays 0. With no functions in the row, the kind has
  // to be checked before anything is called through it.
  return {s, l, K::NotImplemented, 0, args, 0, false, Needs::Nothing, nullptr, nullptr, nullptr};
}

// rigctld 4.5's commands with their arguments (rigctl --help lists them).
// Status-record bytes: 5 hold the status byte and the operating frequency,
// 8 its tone and mode too, 26 both VFOs' blocks. Only the VFO and split
// sets are judged from the record (its status byte says all they change);
// a frequency, mode or tone set always goes to the radio, which may do more
// than the record shows (a 10 Hz record, the clarifier, a passband).
const std::vector<Command> kCommands = {
    get('f', "get_freq", 5, get_freq),
    set('F', "set_freq", 1, 1, true, check_set_freq, plan_set_freq),
    get('m', "get_mode", 8, get_mode),
    set('M', "set_mode", 1, 2, true, check_set_mode, plan_set_mode),
    get('v', "get_vfo", 5, get_vfo),
    set('V', "set_vfo", 1, 1, false, check_set_vfo, plan_set_vfo, Needs::Nothing, 5),
    get('s', "get_split_vfo", 5, get_split_vfo),
    set('S', "set_split_vfo", 1, 2, false, check_set_split_vfo, plan_set_split_vfo, Needs::Nothing,
        5),
    get('i', "get_split_freq", 26, get_split_freq),
    set('I', "set_split_freq", 1, 1, true, check_set_split_freq, plan_set_split_freq),
    get('x', "get_split_mode", 26, get_split_mode),
    set('X', "set_split_mode", 1, 2, true, check_set_split_mode, plan_set_split_mode),
    get('k', "get_split_freq_mode", 26, get_split_freq_mode),
    set('K', "set_split_freq_mode", 2, 3, true, check_set_split_freq_mode,
        plan_set_split_freq_mode),
    get('t', "get_ptt", 5, get_ptt),
    {'T', "set_ptt", K::Ptt, 1, 1, 0, false, Needs::PttLine, nullptr, check_set_ptt, nullptr},
    get('c', "get_ctcss_tone", 8, get_ctcss_tone, Needs::ToneEncoder),
    // The tone goes with what is in use, a memory channel's too.
    set('C', "set_ctcss_tone", 1, 1, true, check_set_ctcss_tone, plan_set_ctcss_tone,
        Needs::ToneEncoder),
    get(0, "get_vfo_info", 26, get_vfo_info, Needs::Nothing, 1),
    get(0, "get_rig_info", 26, get_rig_info),
    local(0, "dump_state", dump_state),
    local(0, "chk_vfo", chk_vfo),
    local(0, "get_powerstat", get_powerstat),
    local('_', "get_info", get_info),
    local(0, "get_lock_mode", get_lock_mode),
    {'q', "quit", K::Quit, 0, 0, 0, false, Needs::Nothing, quit, nullptr, nullptr},
    {'Q', "quit", K::Quit, 0, 0, 0, false, Needs::Nothing, quit, nullptr, nullptr},
    none('N', "set_ts", 1),
    none('n', "get_ts", 0),
    none('L', "set_level", 2),
    none('l', "get_level", 1),
    none('U', "set_func", 2),
    none('u', "get_func", 1),
    none('P', "set_parm", 2),
    none('p', "get_parm", 1),
    none('G', "vfo_op", 1),
    none('g', "scan", 2),
    none('A', "set_trn", 1),
    none('a', "get_trn", 0),
    none('R', "set_rptr_shift", 1),
    none('r', "get_rptr_shift", 0),
    none('O', "set_rptr_offs", 1),
    none('o', "get_rptr_offs", 0),
    none('D', "set_dcs_code", 1),
    none('d', "get_dcs_code", 0),
    none(0, "set_ctcss_sql", 1),
    none(0, "get_ctcss_sql", 0),
    none(0, "set_dcs_sql", 1),
    none(0, "get_dcs_sql", 0),
    none('E', "set_mem", 1),
    none('e', "get_mem", 0),
    none('H', "set_channel", 1),
    none('h', "get_channel", 2),
    none('B', "set_bank", 1),
    none('J', "set_rit", 1),
    none('j', "get_rit", 0),
    none('Z', "set_xit", 1),
    none('z', "get_xit", 0),
    none('Y', "set_ant", 2),
    none('y', "get_ant", 1),
    none(0, "set_powerstat", 1),
    none(0, "send_dtmf", 1),
    none(0, "recv_dtmf", 0),
    none('*', "reset", 1),
    none('w', "send_cmd", kRest),
    none('W', "send_cmd_rx", kRest),
    none('b', "send_morse", kRest),
    none(0, "stop_morse", 0),
    none(0, "wait_morse", 0),
    none(0, "send_voice_mem", 1),
    none(0, "get_dcd", 0),
    none(0, "set_twiddle", 1),
    none(0, "get_twiddle", 0),
    none(0, "uplink", 1),
    none(0, "set_cache", 1),
    none(0, "get_cache", 0),
    none('2', "power2mW", 3),
    none('4', "mW2power", 3),
    none('1', "dump_caps", 0),
    none('3', "dump_conf", 0),
    none(0, "set_vfo_opt", 1),
    none(0, "get_vfo_list", 0),
    none(0, "get_modes", 0),
    none(0, "get_clock", 0),
    none(0, "set_clock", 1),
    none(0, "halt", 0),
    none(0, "pause", 1),
    none(0, "password", 1),
    none(0, "get_mode_bandwidths", 1),
    none(0, "set_separator", 1),
    none(0, "get_separator", 0),
    none(0, "set_lock_mode", 1),
    none(0, "send_raw", kRest),
};

}  // namespace

// The table is constant once built, so references and pointers into it stay good while the program
// runs. It is built during static initialisation and should not be asked for from another file's
// static initialiser.
const std::vector<Command>& commands() {
  return kCommands;
}

// Case matters: 'f' finds get_freq and 'F' finds set_freq. An unknown letter gives null.
const Command* find_short(char name) {
  // 0 marks a row without a short name; without this test it would match the first such row,
  // get_vfo_info.
  if (name == 0) return nullptr;
  auto it = std::find_if(kCommands.begin(), kCommands.end(),
                         [name](const Command& c) { return c.short_name == name; });
  return it == kCommands.end() ? nullptr : &*it;
}

// The whole name must match, in the same case and without any prefix such as a backslash. "quit"
// stands in two rows and the first is returned, which makes no difference as they differ only in
// their letter.
const Command* find_long(std::string_view name) {
  if (name.empty()) return nullptr;
  auto it = std::find_if(kCommands.begin(), kCommands.end(),
                         [name](const Command& c) { return c.long_name == name; });
  return it == kCommands.end() ? nullptr : &*it;
}

// Meant for a need that station_has has turned down. set_ptt without a line thus answers like the
// commands this radio cannot carry out, while the two tone commands without an encoder report a
// missing feature.
int missing_code(Needs needs) {
  return needs == Needs::PttLine ? err::NOT_IMPLEMENTED : err::NOT_AVAILABLE;
}

// The line comes in as its own argument because it is a start option and not part of Station.
// get_ptt does not need it, since the radio's own flag can still answer.
bool station_has(const Station& station, bool ptt_line, Needs needs) {
  switch (needs) {
    case Needs::Nothing:
      return true;
    case Needs::ToneEncoder:
      return station.TONEENC;
    case Needs::PttLine:
      return ptt_line;
  }
  // Reached only by a value outside the enumeration. A new need must get its own case above, or
  // its commands would count as lacking what they need.
  return false;
}

}  // namespace rig::rigctl
