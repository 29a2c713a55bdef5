// The key queue: bytes in the order typed, an extended key as NUL and its scan
// code, and the typed-ahead limit of the PC's keyboard buffer.
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <string>

using namespace rig::platform;

namespace {

std::string drain(KeyQueue& q) {
  std::string out;
  while (q.key_waiting()) out += static_cast<char>(q.read_key());
  return out;
}

}  // namespace

TEST(KeyQueue, WithoutALimitHoldsEverythingInOrder) {
  KeyQueue q;
  for (int i = 0; i < 100; ++i) q.push('+');
  q.push_extended(scan::F10);
  EXPECT_EQ(q.keys(), 101u);
  EXPECT_EQ(drain(q), std::string(100, '+') + std::string("\0D", 2));
}

TEST(KeyQueue, HoldsFifteenKeysAndDropsTheRestWithABell) {
  KeyQueue q;
  int bells = 0;
  q.limit(kTypeAheadKeys, [&] { ++bells; });
  for (int i = 0; i < 30; ++i) q.push('+');
  q.push_extended(scan::F10);
  EXPECT_EQ(q.keys(), 15u);
  EXPECT_EQ(bells, 16);
  // One key taken makes room for one more, an extended key as one.
  EXPECT_EQ(q.read_key(), '+');
  q.push_extended(scan::F10);
  EXPECT_EQ(bells, 16);
  q.push('x');
  EXPECT_EQ(bells, 17);
  EXPECT_EQ(drain(q), std::string(14, '+') + std::string("\0D", 2));
  EXPECT_EQ(q.keys(), 0u);
}

TEST(KeyQueue, AnExtendedKeyCountsOnceAndIsGoneFromTheCountWhenItsNulIsRead) {
  KeyQueue q;
  int bells = 0;
  q.limit(kTypeAheadKeys, [&] { ++bells; });
  for (int i = 0; i < 15; ++i) q.push_extended(scan::F1);
  EXPECT_EQ(q.size(), 30u);
  EXPECT_EQ(bells, 0);
  EXPECT_EQ(q.read_key(), 0);
  EXPECT_EQ(q.keys(), 14u);
  q.push('a');  // the half-read key no longer takes a place
  EXPECT_EQ(bells, 0);
  EXPECT_EQ(q.read_key(), scan::F1);
}
