#include "rigctl/answers.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

#include "link/status_record.h"
#include "rigctl/state_dump.h"

namespace rig::rigctl {

namespace {

namespace rec = link::record;

// The radio's modes by Hamlib's names, in the order of the mode byte's low
// bits; its FSK is Hamlib's RTTY.
constexpr std::array<std::string_view, 6> kModeNames = {"LSB", "USB", "CW", "AM", "FM", "RTTY"};

bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A VFO token: VFOA, VFOB, MEM; currVFO gives none. False for anything else.
bool read_vfo(std::string_view s, std::optional<link::Vfo>& out, bool memory_allowed) {
  if (same_letters(s, "VFOA")) {
    out = link::Vfo::A;
  } else if (same_letters(s, "VFOB")) {
    out = link::Vfo::B;
  } else if (memory_allowed && same_letters(s, "MEM")) {
    out = link::Vfo::MEMORY;
  } else if (same_letters(s, "currVFO")) {
    out.reset();
  } else {
    return false;
  }
  return true;
}

bool whole_number(std::string_view s) {
  long v = 0;
  const char* first = s.data();
  if (!s.empty() && s.front() == '+') ++first;
  auto [p, ec] = std::from_chars(first, s.data() + s.size(), v);
  return ec == std::errc{} && p == s.data() + s.size() && first != p;
}

std::string_view vfo_name(link::Vfo v) {
  switch (v) {
    case link::Vfo::A:
      return "VFOA";
    case link::Vfo::B:
      return "VFOB";
    case link::Vfo::MEMORY:
      return "MEM";
  }
  return "VFOA";
}

Outcome values(std::initializer_list<Value> v) {
  return Outcome{err::OK, v, {}};
}

}  // namespace

link::Vfo vfo_in_use(const STRING86& update) {
  if (rec::flag_set(update, rec::flag::MEMR)) return link::Vfo::MEMORY;
  return rec::flag_set(update, rec::flag::VFO) ? link::Vfo::B : link::Vfo::A;
}

bool needs_radio(Op op) {
  switch (op) {
    case Op::GetFreq:
    case Op::GetMode:
    case Op::GetVfo:
    case Op::GetSplitVfo:
    case Op::GetPtt:
    case Op::SetFreq:
    case Op::SetMode:
    case Op::SetVfo:
    case Op::SetSplitVfo:
      return true;
    default:
      return false;
  }
}

std::size_t record_bytes(Op op) {
  switch (op) {
    case Op::GetFreq:
    case Op::GetVfo:
    case Op::GetSplitVfo:
    case Op::GetPtt:
      return reply::SHORT;
    case Op::GetMode:
      return reply::CHANNEL;
    default:
      return 0;
  }
}

Outcome answer_from_record(Op op, const STRING86& update) {
  switch (op) {
    case Op::GetFreq:
      return values({{"Frequency", std::to_string(rec::operating(update).freq * 10ull)}});
    case Op::GetMode: {
      const rec::Mode m = rec::mode_of(update.byte(rec::OPMODE));
      if (!rec::names_a_mode(m)) return {err::PROTOCOL, {}, {}};
      return values(
          {{"Mode", std::string(kModeNames[static_cast<std::size_t>(m)])}, {"Passband", "0"}});
    }
    case Op::GetVfo:
      return values({{"VFO", std::string(vfo_name(vfo_in_use(update)))}});
    case Op::GetSplitVfo: {
      // Split sends on the other VFO; in memory mode, on the VFO selected.
      const link::Vfo in_use = vfo_in_use(update);
      const link::Vfo tx = in_use == link::Vfo::A                  ? link::Vfo::B
                           : in_use == link::Vfo::B                ? link::Vfo::A
                           : rec::flag_set(update, rec::flag::VFO) ? link::Vfo::B
                                                                   : link::Vfo::A;
      return values({{"Split", rec::flag_set(update, rec::flag::SPLIT) ? "1" : "0"},
                     {"TX VFO", std::string(vfo_name(tx))}});
    }
    case Op::GetPtt:
      return values({{"PTT", rec::flag_set(update, rec::flag::PTT) ? "1" : "0"}});
    default:
      return {err::INVALID, {}, {}};
  }
}

Outcome answer_locally(Op op, const Station& station, bool settings) {
  switch (op) {
    case Op::DumpState:
      return Outcome{err::OK, {}, state_dump(station, settings)};
    case Op::ChkVfo:
      return values({{"ChkVFO", "0"}});  // no VFO argument in front of each command
    case Op::GetPowerstat:
      return values({{"Power Status", "1"}});
    case Op::GetInfo:
      return values({{"Info", std::string("Yaesu FT-767GX (rigdesk ") + RIG_VERSION + ")"}});
    case Op::GetLockMode:
      return values({{"Locked", "0"}});
    case Op::Quit:
      return {};
    case Op::NotImplemented:
      return {err::NOT_IMPLEMENTED, {}, {}};
    default:
      return {err::INVALID, {}, {}};
  }
}

std::optional<std::string> mhz_entry_of_hz(std::string_view text) {
  double hz = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), hz);
  if (ec != std::errc{} || p != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(hz) || hz < 0 || hz >= 1e10) return std::nullopt;
  // Whole hertz first, so that 7074999.9999999 is 7075000; then the 10 Hz
  // digits, the hertz below them dropped as the screen drops a sixth decimal.
  const auto units = static_cast<std::uint64_t>(std::llround(hz)) / 10;
  std::string decimals = std::to_string(units % 100000);
  decimals.insert(0, 5 - decimals.size(), '0');
  return std::to_string(units / 100000) + "." + decimals;
}

std::variant<int, SetAction> read_set(const Request& r) {
  const auto& a = r.args;
  SetAction act;
  act.op = r.command->op;
  switch (act.op) {
    case Op::SetFreq: {
      auto mhz = mhz_entry_of_hz(a.at(0));
      if (!mhz) return err::INVALID;
      act.mhz = *mhz;
      return act;
    }
    case Op::SetMode: {
      for (std::size_t i = 0; i < kModeNames.size(); ++i)
        if (same_letters(a.at(0), kModeNames[i]))
          act.mode = static_cast<std::uint8_t>(link::mode::LSB + i);
      if (act.mode == 0) return err::INVALID;
      // The radio has no passband command; any width given is let be.
      if (a.size() > 1 && !whole_number(a[1])) return err::INVALID;
      return act;
    }
    case Op::SetVfo:
      if (!read_vfo(a.at(0), act.vfo, true)) return err::INVALID;
      if (!act.vfo) return err::OK;  // the VFO in use is in use
      return act;
    case Op::SetSplitVfo:
      if (a.at(0) != "0" && a.at(0) != "1") return err::INVALID;
      act.split = a[0] == "1";
      if (a.size() > 1 && !read_vfo(a[1], act.vfo, false)) return err::INVALID;
      return act;
    default:
      return err::INVALID;
  }
}

}  // namespace rig::rigctl
