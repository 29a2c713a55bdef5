// Texts the programs show, kept in one place.
#pragma once

#include <string_view>

namespace rig::msg {

constexpr std::string_view TITLE = "RDSK Transceiver Control Program";
constexpr std::string_view CREDIT = "Vers. 0.6  by WOLDE";
constexpr std::string_view CMDERR = "  Command error  ";
constexpr std::string_view FREQERR = " Frequency error ";
// A programmed step the command cannot carry (100 kHz and up); fills the
// selection box as FREQERR does.
constexpr std::string_view STEPERR = " Step over 99.99 ";
// A programmed step that is not digits with at most one point ("abc", "1e1").
constexpr std::string_view STEPNAN = "  Not a number   ";
constexpr std::string_view CAT_ON = "  CAT is  ON  ";
constexpr std::string_view CAT_OFF = "  CAT is OFF  ";
constexpr std::string_view ANY_KEY = "Any key to continue...";
constexpr std::string_view BAD_ECHO = "Bad echo from radio";

}  // namespace rig::msg
