// The receive ring and the paced sender, on virtual time.
#include "link/serial_driver.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/memory_wire.h"
#include "platform/virtual_scheduler.h"

using namespace rig;
using namespace rig::link;
using rig::platform::ms;

namespace {

// Checks how received bytes pass through the ring in g and how SENDSTRING paces its output, on
// virtual time so that pauses compare exactly. A test builds its own Rig and opens the port with
// an OpenPort, whose scope bounds reception. Bytes go in by wire.deliver and come out by INCHAR;
// sent bytes are read back from the wire. Members are built in declaration order, so sched
// precedes wire and port comes last.
struct Rig {
  TRXCGLO g;
  platform::VirtualScheduler sched;
  platform::MemoryWire wire{sched};
  Port port{g, wire, sched};
};

}  // namespace

TEST(Ring, BytesReceivedAfterOpeningLandInSlotsOneTwoThreeAndAreReadInOrder) {
  Rig r;
  OpenPort open(r.port);
  for (std::uint8_t b : {0x11, 0x22, 0x33}) r.wire.deliver(b);
  EXPECT_EQ(r.g.BUFFER[1], 0x11);
  EXPECT_EQ(r.g.BUFFER[2], 0x22);
  EXPECT_EQ(r.g.BUFFER[3], 0x33);
  EXPECT_EQ(r.g.LASTSAVED, 3);
  EXPECT_EQ(INCHAR(r.g), 0x11);
  EXPECT_EQ(INCHAR(r.g), 0x22);
  EXPECT_EQ(INCHAR(r.g), 0x33);
  EXPECT_EQ(r.g.UNREAD, 0);
}

TEST(Ring, The1024thByteLandsInSlotZeroAndThe1025thOverwritesTheFirst) {
  Rig r;
  OpenPort open(r.port);
  // Modulo 251 makes byte 1024 a 20 and byte 1025 a 21; modulo 256 would give 0, like an empty
  // slot, and 1, like the byte overwritten.
  for (int i = 1; i <= 1025; ++i) r.wire.deliver(static_cast<std::uint8_t>(i % 251));
  EXPECT_EQ(r.g.BUFFER[0], 1024 % 251);
  EXPECT_EQ(r.g.BUFFER[1], 1025 % 251);  // the first byte, unread, is gone
  EXPECT_EQ(r.g.BUFFER[1024], 0);        // never written
  EXPECT_EQ(r.g.LASTSAVED, 1);
  EXPECT_EQ(r.g.UNREAD, 1025);  // counted, though the ring lapped
}

TEST(Ring, ReadingAheadOfTheReceiverReturnsStaleSlotsAndMissesTheNextByte) {
  Rig r;
  OpenPort open(r.port);
  EXPECT_EQ(INCHAR(r.g), 0);
  EXPECT_EQ(r.g.LASTREAD, 1);
  r.wire.deliver(0x5A);  // goes to slot 1, already passed by the reader
  EXPECT_EQ(r.g.BUFFER[1], 0x5A);
  // INCHAR steps on even when nothing is unread, so this read goes from slot 1 to 2 and leaves
  // 0x5A behind.
  EXPECT_EQ(INCHAR(r.g), 0);  // slot 2
  EXPECT_EQ(r.g.LASTREAD, 2);
}

TEST(Ring, TheReaderWrapsFromSlot1023ToZero) {
  Rig r;
  OpenPort open(r.port);
  r.g.LASTREAD = 1023;
  r.g.BUFFER[0] = 0x42;
  EXPECT_EQ(INCHAR(r.g), 0x42);
  EXPECT_EQ(r.g.LASTREAD, 0);
}

TEST(Ring, FlushPutsBothIndicesToZeroAndClearsAll1025Slots) {
  Rig r;
  OpenPort open(r.port);
  // This fills slot 1024 too, which the receiver skips when it wraps, so clearing only 1024 slots
  // would fail below.
  r.g.BUFFER.fill(0xAB);
  r.wire.deliver(1);
  INCHAR(r.g);
  INCHAR(r.g);
  FLUSHBUFFER(r.g);
  EXPECT_EQ(r.g.LASTREAD, 0);
  EXPECT_EQ(r.g.LASTSAVED, 0);
  EXPECT_EQ(r.g.UNREAD, 0);
  for (std::uint8_t b : r.g.BUFFER) ASSERT_EQ(b, 0);
  r.wire.deliver(0x77);  // the first byte after a flush goes to slot 1
  EXPECT_EQ(r.g.BUFFER[1], 0x77);
  EXPECT_EQ(INCHAR(r.g), 0x77);
}

TEST(Ring, OpeningResetsTheIndicesAndClosingStopsReception) {
  Rig r;
  r.g.LASTREAD = 500;
  r.g.LASTSAVED = 700;
  {
    OpenPort open(r.port);
    EXPECT_EQ(r.g.LASTREAD, 0);
    EXPECT_EQ(r.g.LASTSAVED, 0);
  }
  r.wire.deliver(0x99);
  EXPECT_EQ(r.g.LASTSAVED, 0);
  EXPECT_EQ(r.g.BUFFER[1], 0);
}

struct SendCase {
  std::string_view text;
  int sus;
  std::size_t sent;
  int total_ms;
};

class SendString : public ::testing::TestWithParam<SendCase> {};

TEST_P(SendString, SendsAtMostFiveBytesTenMsApartThenWaitsThreeMsPerReplyByte) {
  const SendCase c = GetParam();
  Rig r;
  OpenPort open(r.port);
  const auto t0 = r.sched.now();
  SENDSTRING(r.port, c.text, c.sus);
  EXPECT_EQ(r.sched.now() - t0, ms(c.total_ms));
  const auto& log = r.wire.log();
  ASSERT_EQ(log.size(), c.sent);
  for (std::size_t i = 0; i < log.size(); ++i) {
    // Byte i goes out at 10 x i ms, the first at once; the pause after the last byte shows only in
    // the total.
    EXPECT_EQ(log[i].at - t0, ms(10 * static_cast<int>(i)));
    EXPECT_EQ(log[i].byte, static_cast<std::uint8_t>(c.text[i]));
  }
}

// total_ms is 10 x sent + 3 x sus: 50 + 258 = 308 in the first case. The explicit length 5 keeps
// the NUL bytes, which would otherwise end the text.
INSTANTIATE_TEST_SUITE_P(Cases, SendString,
                         ::testing::Values(SendCase{std::string_view("\0\0\0\0\1", 5), 86, 5, 308},
                                           SendCase{std::string_view("\0\0\0\0\1", 5), 5, 5, 65},
                                           SendCase{"", 7, 0, 21}, SendCase{"ABCDEFG", 0, 5, 50}));

TEST(SendString, ALineLostMidwayThrowsPortLostWithItsReason) {
  Rig r;
  OpenPort open(r.port);
  // Bytes are due at 0, 10 and 20 ms, so a loss at 15 ms leaves two sent.
  r.sched.call_after(ms(15), [&] { r.wire.set_lost(true); });
  try {
    SENDSTRING(r.port, "ABCDE", 5);
    FAIL() << "no PortLost";
  } catch (const PortLost& e) {
    EXPECT_STREQ(e.what(), "line lost");
  }
  EXPECT_EQ(r.wire.sent().size(), 2u);
}
