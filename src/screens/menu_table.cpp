/*
 * Builds the main menu's commands once and finds them by position. Small helpers fill in the part
 * of a MenuCommand that its kind uses and leave the rest at the defaults; build() lists their
 * results in key-code order, and menu_command() turns a key into an index into that list. No
 * exchange is sent here: the entries only describe what the menu carries out later.
 */
#include "screens/menu_table.h"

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

MenuCommand send(std::uint8_t key, std::string_view what, const link::CatCommand& first) {
  MenuCommand c = base(key, K::Exchanges, what);
  c.exchanges[0] = first;
  c.count = 1;
  return c;
}
MenuCommand send2(std::uint8_t key, std::string_view what, const link::CatCommand& first,
                  const link::CatCommand& second) {
  MenuCommand c = send(key, what, first);
  c.exchanges[1] = second;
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
  namespace cmd = link::cmd;
  // An entry's place must be its key code minus 43: '-' is 45, so it stands at index 2. Keys
  // without a command need their nothing() entry to hold the place. Leaving one out still
  // compiles, but the keys after it would then run their neighbour's command.
  return {{
      send('+', "step up 10 Hz", cmd::UP10HZ),
      nothing(','),
      send('-', "step down 10 Hz", cmd::DN10HZ),
      nothing('.'),
      nothing('/'),
      send('0', "turn off split, clarifier and offset", cmd::ACLR),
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
      send('=', "band down", cmd::BANDDN),
      send('>', "band up", cmd::BANDUP),
      send('?', "split on/off", cmd::SPLITTOG),
      send('@', "clarifier on/off", cmd::CLARTOG),
      send2('A', "memory to VFO, then VFO A", cmd::MTOV, select_vfo(Vfo::A)),
      // The radio answers VFO-to-memory with the full record (every channel
      // may have changed), as the memory loaders read it; asking for 26 here
      // would leave 60 bytes in the ring and spoil the next exchange.
      send2('B', "VFO to memory, then memory mode", cmd::VTOM, select_vfo(Vfo::MEMORY)),
      send('C', "swap", cmd::SWAP),
      base('D', K::Quit, "leave the program"),
  }};
}

}  // namespace

const std::array<MenuCommand, 26>& menu_commands() {
  // Built on the first call and kept until the program ends, so pointers from menu_command() stay
  // valid.
  static const std::array<MenuCommand, 26> table = build();
  return table;
}

const MenuCommand* menu_command(std::uint8_t key) {
  // Checked before the subtraction: key 42 would give -1, an index far outside the array.
  if (!is_menu_key(key)) return nullptr;
  return &menu_commands()[key - kFirstMenuKey];
}

}  // namespace rig::screens
