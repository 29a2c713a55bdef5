/*
 * Checks that Screen takes the column first, from 1,1 to 80,25, ignores writes outside that range,
 * and gives rows back as text.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

using rig::platform::Cell;
using rig::platform::Screen;

TEST(Screen, WritesOffTheScreenAreDroppedAndReadAsBlank) {
  Screen s;
  auto before = s.generation();
  s.put(81, 1, Cell{'X', 0x1F});
  s.put(1, 26, Cell{'X', 0x1F});
  s.put(0, 5, Cell{'X', 0x1F});
  EXPECT_EQ(s.generation(), before);
  EXPECT_EQ(s.at(81, 1), Cell{});
  s.put(80, 25, Cell{'Z', 0x4F});
  EXPECT_EQ(s.at(80, 25), (Cell{'Z', 0x4F}));
  EXPECT_GT(s.generation(), before);
}

TEST(Screen, TextAndDumpReadBackRows) {
  Screen s;
  s.put(3, 2, Cell{'H', 7});
  s.put(4, 2, Cell{'i', 7});
  s.put(1, 1, Cell{201, 4});
  EXPECT_EQ(s.text(2, 3, 2), "Hi");
  EXPECT_EQ(s.dump().substr(0, 1), "+");
  // 25 rows of 81 characters, one more than the 80 columns, make 2025.
  EXPECT_EQ(s.dump().size(), 25u * 81u);
}
