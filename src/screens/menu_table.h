// The main menu's command table as data: for each accepted key (codes 43 to
// 68: "+" to "D", which are also the scan codes of Alt+Z ... and F1 to F10),
// the CAT exchanges it sends from the menu, or the screen it opens, or that it
// leaves the program.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "link/commands.h"

namespace rig::screens {

// The screens the menu opens.
enum class ScreenId {
  Status,      // "1": CHECKSTATUS(CHECK)
  SetFreq,     // "2"
  ProgStep,    // "3" (DOWNFLAG true), "4" (false)
  VfoMr,       // "5"
  MemSelect,   // "6"
  ModeSelect,  // "7"
  HamGen,      // "8"
  Ctcss,       // "9"
  MemFile,     // ";" and F1
  VfoFile,     // "<" and F2
};

struct MenuCommand {
  enum class Kind { Exchanges, Screen, Quit, Nothing };
  std::uint8_t key = 0;
  Kind kind = Kind::Nothing;
  std::string_view what;
  // Kind::Exchanges: sent in order, each through CATSEND.
  std::array<link::CatCommand, 2> exchanges{};
  int count = 0;
  // Kind::Screen.
  ScreenId screen = ScreenId::Status;
  std::optional<bool> downflag;  // set before the screen opens ("3", "4")
};

constexpr std::uint8_t kFirstMenuKey = 43;  // "+"
constexpr std::uint8_t kLastMenuKey = 68;   // "D", the scan code of F10

constexpr bool is_menu_key(std::uint8_t key) {
  return key >= kFirstMenuKey && key <= kLastMenuKey;
}

// All 26 accepted keys in code order.
const std::array<MenuCommand, 26>& menu_commands();
// The command of an accepted key; nullptr for any other.
const MenuCommand* menu_command(std::uint8_t key);

}  // namespace rig::screens
