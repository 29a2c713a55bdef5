// Reading and writing the station's list of fitted options.
#include "codec/station_list.h"

#include <array>

#include "platform/printable.h"

namespace rig {
namespace {

// Ties a word to the Station flag it sets, so that reading and writing the list share one table.
struct Word {
  std::string_view word;
  bool Station::*fitted;
};

// The words must be lower case, because parse_station lowers its input before comparing. Their
// order here is the order station_list writes them in.
constexpr std::array<Word, 5> kWords{{
    {"6m", &Station::MODULE6},
    {"2m", &Station::MODULE2},
    {"70a", &Station::MODULE70A},
    {"70b", &Station::MODULE70B},
    {"tone", &Station::TONEENC},
}};

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

// Takes one word per comma. An empty word matches nothing, so "", "6m," and "6m,,2m" all fail,
// while a repeated "2m,2m" is accepted and sets the same flag twice.
std::optional<Station> parse_station(std::string_view list) {
  Station s{false, false, false, false, false};
  bool none = false;
  int words = 0;
  for (;;) {
    const auto comma = list.find(',');
    // With no comma left the count is npos, and substr takes the rest as the last word.
    const std::string word = lower(trimmed(list.substr(0, comma)));
    bool known = word == "none";
    none = none || known;
    for (const Word& w : kWords) {
      if (word == w.word) {
        s.*w.fitted = true;
        known = true;
      }
    }
    if (!known) return std::nullopt;
    ++words;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  // "none" stands alone.
  if (none && words > 1) return std::nullopt;
  return s;
}

std::string station_list(const Station& station) {
  std::string out;
  for (const Word& w : kWords)
    if (station.*w.fitted) out += (out.empty() ? "" : ",") + std::string(w.word);
  // An empty result would not parse back, so a station without options is written as "none".
  return out.empty() ? "none" : out;
}

// The station is assigned only after the whole list has parsed; on an error it keeps its former
// options.
std::string set_station(Station& station, const std::string& list) {
  const auto s = parse_station(list);
  if (!s)
    return "takes a comma-separated list of 6m, 2m, 70a, 70b and tone (or none), not '" +
           platform::printable(list, 80) + "'";
  station = *s;
  return {};
}

}  // namespace rig
