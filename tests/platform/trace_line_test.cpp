// The --trace output, on virtual time.
#include "platform/trace_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/memory_wire.h"
#include "platform/virtual_scheduler.h"

using namespace rig::platform;

namespace {

// Reads through the stream that was written. The rewind flushes what is still buffered and goes
// back to the start, so the file need not be closed first.
std::string contents(std::FILE* f) {
  std::rewind(f);
  std::string s;
  // An int, because a byte 0xFF held in a char could compare equal to EOF and end the read early.
  int c;
  while ((c = std::fgetc(f)) != EOF) s += static_cast<char>(c);
  return s;
}

}  // namespace

TEST(TraceLine, WritesEachByteWithItsTimeAndDirectionOneExchangePerLineWithItsRemarks) {
  VirtualScheduler sched;
  MemoryWire wire(sched);
  // A peer that echoes each byte 1.5 ms later.
  wire.set_peer(
      [&](std::uint8_t b) { sched.call_after(Duration{1500}, [&, b] { wire.deliver(b); }); });
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  std::vector<std::uint8_t> received;
  {
    // The inner scope destroys the trace before the file is read. No later exchange ends the last
    // line, yet its newline is expected.
    TraceLine trace(wire, sched, out);
    trace.set_sink([&](std::uint8_t b) { received.push_back(b); });
    // The clock counts microseconds and the trace prints milliseconds with three decimals: 1000250
    // becomes 1000.250, and the echo 1500 later becomes 1001.750.
    sched.advance(Duration{1000250});
    trace.begin_exchange("CATON");
    trace.send(0x00);
    sched.advance(ms(10));
    trace.send(0x0A);
    sched.advance(ms(10));
    // The remark goes at the end of the line still open, so it has to be made before the next
    // exchange begins.
    trace.remark_exchange("[short reply, 1 of 5 bytes]");
    trace.begin_exchange("CHECK");
    trace.send(0xFF);
    sched.advance(ms(3));
  }
  EXPECT_EQ(contents(out),
            "CATON: 1000.250>00 1001.750<00 1010.250>0A 1011.750<0A [short reply, 1 of 5 bytes]\n"
            "CHECK: 1020.250>FF 1021.750<FF\n");
  // Tracing must not take bytes away: the sink still gets each echo, and the wire below still gets
  // each byte sent.
  EXPECT_EQ(received, (std::vector<std::uint8_t>{0x00, 0x0A, 0xFF}));
  EXPECT_EQ(wire.sent(), (std::vector<std::uint8_t>{0x00, 0x0A, 0xFF}));
  std::fclose(out);
}

TEST(TraceLine, BytesThatArriveBeforeAnySinkIsSetAreStillTraced) {
  VirtualScheduler sched;
  MemoryWire wire(sched);
  std::FILE* out = std::tmpfile();
  {
    TraceLine trace(wire, sched, out);
    // No exchange has begun, so the line carries no name, and the clock still stands at zero.
    wire.deliver(0x42);
  }
  EXPECT_EQ(contents(out), "0.000<42\n");
  std::fclose(out);
}

TEST(TraceFile, AFifoWithNoReaderIsRefusedAtOnceAndOneWithAReaderIsWritten) {
  char dir[] = "/tmp/rig-trace-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string fifo = std::string(dir) + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string why;
  // A plain blocking open for writing would wait here until a reader came.
  EXPECT_EQ(open_trace_file(fifo, why), nullptr);
  EXPECT_EQ(why, "it is a FIFO that no program reads");

  // With O_NONBLOCK the reading end opens although nobody writes yet.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::FILE* f = open_trace_file(fifo, why);
  ASSERT_NE(f, nullptr) << why;
  std::fputs("CATON:\n", f);
  std::fclose(f);
  char buf[16] = {};
  EXPECT_EQ(::read(reader, buf, sizeof buf), 7);
  ::close(reader);
  ::unlink(fifo.c_str());

  EXPECT_EQ(open_trace_file(std::string(dir) + "/no/such/dir", why), nullptr);
  EXPECT_EQ(why, std::strerror(ENOENT));
  ::rmdir(dir);
}

TEST(TraceLine, AWriteThatFailsIsKeptAndTold) {
  VirtualScheduler sched;
  MemoryWire wire(sched);
  std::string why;
  // /dev/full can be opened, but every write to it fails with ENOSPC. Buffering can put that
  // failure off until a flush.
  std::FILE* full = open_trace_file("/dev/full", why);
  ASSERT_NE(full, nullptr) << why;
  {
    TraceLine trace(wire, sched, full);
    trace.begin_exchange("CATON");
    trace.send(0);
    EXPECT_EQ(trace.finish(), std::errc::no_space_on_device);
    // Asking again must give the same error, not a clean result.
    EXPECT_EQ(trace.finish(), std::errc::no_space_on_device);
  }
  std::fclose(full);

  // A file that takes everything has nothing to tell.
  std::FILE* out = std::tmpfile();
  TraceLine fine(wire, sched, out);
  fine.begin_exchange("CATON");
  fine.send(0);
  EXPECT_FALSE(fine.finish());
  std::fclose(out);
}
