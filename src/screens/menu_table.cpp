#include "screens/menu_table.h"

#include "common/cat_frames.h"
#include "link/commands.h"

namespace rig::screens {

namespace {

using K = MenuCommand::Kind;

MenuCommand base(std::uint8_t key, K kind, std::string_view what) {
  MenuCommand c;
  c.key = key;
  c.kind = kind;
  c.what = what;
  return c;
}

MenuCommand send(std::uint8_t key, std::string_view what, const STRING5& f, int reply) {
  MenuCommand c = base(key, K::Exchanges, what);
  c.exchanges[0] = {f, reply};
  c.count = 1;
  return c;
}
MenuCommand send2(std::uint8_t key, std::string_view what, const STRING5& f1, int r1,
                  const STRING5& f2, int r2) {
  MenuCommand c = send(key, what, f1, r1);
  c.exchanges[1] = {f2, r2};
  c.count = 2;
  return c;
}
MenuCommand screen(std::uint8_t key, std::string_view what, ScreenId id,
                   std::optional<bool> downflag = std::nullopt) {
  MenuCommand c = base(key, K::Screen, what);
  c.screen = id;
  c.downflag = downflag;
  return c;
}
MenuCommand nothing(std::uint8_t key) {
  return base(key, K::Nothing, "nothing");
}

std::array<MenuCommand, 26> build() {
  using link::select_vfo;
  using link::Vfo;
  return {{
      send('+', "step up 10 Hz", UP10HZ, reply::SHORT),
      nothing(','),
      send('-', "step down 10 Hz", DN10HZ, reply::SHORT),
      nothing('.'),
      nothing('/'),
      send('0', "turn off split, clarifier and offset", ACLR, reply::VFOS),
      screen('1', "radio status screen", ScreenId::Status),
      screen('2', "set-frequency screen", ScreenId::SetFreq),
      screen('3', "programmed step down", ScreenId::ProgStep, true),
      screen('4', "programmed step up", ScreenId::ProgStep, false),
      screen('5', "select VFO A, VFO B or memory", ScreenId::VfoMr),
      screen('6', "select memory channel", ScreenId::MemSelect),
      screen('7', "set operating mode", ScreenId::ModeSelect),
      screen('8', "ham bands or general coverage", ScreenId::HamGen),
      screen('9', "CTCSS tone", ScreenId::Ctcss),
      nothing(':'),
      screen(';', "load memories from a data file", ScreenId::MemFile),
      screen('<', "load VFO A from a data file", ScreenId::VfoFile),
      send('=', "band down", BANDDN, reply::SHORT),
      send('>', "band up", BANDUP, reply::SHORT),
      send('?', "split on/off", SPLITTOG, reply::VFOS),
      send('@', "clarifier on/off", CLARTOG, reply::VFOS),
      send2('A', "memory to VFO, then VFO A", MTOV, reply::VFOS, select_vfo(Vfo::A),
            link::kVfoReply),
      // The radio answers VFO-to-memory with the full record (every channel
      // may have changed), as the memory loaders read it; asking for 26 here
      // would leave 60 bytes in the ring and spoil the next exchange.
      send2('B', "VFO to memory, then memory mode", VTOM, reply::FULL, select_vfo(Vfo::MEMORY),
            link::kVfoReply),
      send('C', "swap", SWAP, reply::SHORT),
      base('D', K::Quit, "leave the program"),
  }};
}

}  // namespace

const std::array<MenuCommand, 26>& menu_commands() {
  static const std::array<MenuCommand, 26> table = build();
  return table;
}

const MenuCommand* menu_command(std::uint8_t key) {
  if (!is_menu_key(key)) return nullptr;
  return &menu_commands()[key - kFirstMenuKey];
}

}  // namespace rig::screens
