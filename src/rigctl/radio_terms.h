// The radio's modes, VFOs, tones and frequencies in the protocol's words, both
// ways: Hamlib's mode names and their normal passbands, its VFO names, tones
// in tenths of a hertz and frequencies in hertz. Pure text and record reading.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/trxcglo.h"
#include "link/commands.h"
#include "link/status_record.h"

namespace rig::rigctl {

// Hamlib's name of a mode ("RTTY" for the radio's FSK); empty for the two
// codes that name no mode.
std::string_view mode_name(link::record::Mode m);
// The mode-select code (10h to 15h) of a name, in any case.
std::optional<std::uint8_t> mode_code_of(std::string_view name);
// The passband a mode is received with: the radio has no filter command, so
// a get reports this whatever width a set asked for.
int normal_passband(link::record::Mode m);

// VFO A, VFO B or memory, as the record's status byte says.
link::Vfo vfo_in_use(const STRING86& record);
// The VFO split sends on: the other VFO; in memory mode, the VFO selected.
link::Vfo transmit_vfo(const STRING86& record);
// The record position of a VFO's block (VFO A or B).
int block_position(link::Vfo v);
std::string_view vfo_name(link::Vfo v);

// A VFO argument: VFOA, VFOB (also as Hamlib's Main and Sub), MEM where
// `memory_allowed`; currVFO gives none. False for anything else.
bool read_vfo(std::string_view s, std::optional<link::Vfo>& out, bool memory_allowed);

// A whole number, with an optional '+'.
std::optional<long> whole_number(std::string_view s);

// A frequency in Hz as the set-frequency screen's entry in MHz: whole hertz,
// then the 10 Hz digits with five decimals ("14.07400"); none for a value no
// entry could hold (negative, not a number, 10 GHz and more).
std::optional<std::string> mhz_entry_of_hz(std::string_view text);

}  // namespace rig::rigctl
