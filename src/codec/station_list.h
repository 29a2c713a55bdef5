// The station's fitted options as a list of words, as --station and the
// configuration file's "station =" give them: "6m" and "2m" (the 6 m and 2 m
// modules), "70a" and "70b" (the two 70 cm options), "tone" (the CTCSS tone
// encoder), comma-separated, blanks allowed, in any order and case; "none"
// for the bare HF radio.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/trxcglo.h"

namespace rig {

// The station the list names (nothing else fitted), or none when a word is
// not one of the above or the list is empty.
std::optional<Station> parse_station(std::string_view list);

// Sets station from an option's or a configuration key's value: "" or
// what is wrong with it, worded to follow the option's name.
std::string set_station(Station& station, const std::string& list);

// The list that names the station: "6m,2m", "6m,2m,70b,tone", "none".
std::string station_list(const Station& station);

}  // namespace rig
