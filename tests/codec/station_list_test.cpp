// The station's list of fitted options, as --station and the configuration
// file give it.
#include "codec/station_list.h"

#include <gtest/gtest.h>

namespace rig {
namespace {

// Checks parse_station, which turns a comma-separated list into a Station of five flags, and
// station_list, which writes one back. One bad or empty item refuses the whole list.
TEST(StationList, NamesTheFittedOptionsInAnyOrderCaseAndSpacing) {
  struct Case {
    const char* list;
    std::optional<Station> station;  // MODULE6, MODULE2, MODULE70A, MODULE70B, TONEENC
  } cases[] = {
      {"6m,2m", Station{true, true, false, false, false}},
      {"6m, 2m, 70b", Station{true, true, false, true, false}},
      {" 70A ,TONE", Station{false, false, true, false, true}},
      {"tone,2m,2m", Station{false, true, false, false, true}},
      {"none", Station{false, false, false, false, false}},
      {"6m,2m,70a,70b,tone", Station{true, true, true, true, true}},
      {"", std::nullopt},
      {"6m,", std::nullopt},
      {"6m,,2m", std::nullopt},
      {"4m", std::nullopt},
      {"6m 2m", std::nullopt},
      {"none,2m", std::nullopt},
  };
  // "none" gives a Station with every flag false, which is not the same as std::nullopt, the
  // answer to a refused list such as "".
  for (const Case& c : cases) EXPECT_EQ(parse_station(c.list), c.station) << "'" << c.list << "'";
}

TEST(StationList, IsWrittenAsItIsRead) {
  // Station{} is not the all-false station: its defaults have 6m and 2m fitted, so both are tried.
  for (const Station& s : {Station{}, Station{false, false, false, false, false},
                           Station{true, false, true, true, true}})
    EXPECT_EQ(parse_station(station_list(s)), s) << station_list(s);
  EXPECT_EQ(station_list(Station{}), "6m,2m");
  EXPECT_EQ(station_list(Station{false, false, false, false, false}), "none");
}

}  // namespace
}  // namespace rig
