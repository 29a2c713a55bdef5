// Finding who holds a device without opening it: the flock table, and a
// process that has the device open.
#include "platform/port_holders.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/pty.h"

namespace {

using rig::platform::describe_holders;
using rig::platform::holders_of;
using rig::platform::lockers_in;
using rig::platform::PortHolder;
using rig::platform::Pty;

TEST(PortHolders, TheFlockTableNamesTheHoldersOfThatFileAlone) {
  const char* locks =
      "1: FLOCK  ADVISORY  WRITE 4242 00:05:85 0 EOF\n"
      "1: -> FLOCK  ADVISORY  WRITE 5000 00:05:85 0 EOF\n"  // waiting, not holding
      "2: POSIX  ADVISORY  WRITE 777 00:05:86 0 EOF\n"      // another inode
      "3: FLOCK  ADVISORY  WRITE 888 08:01:85 0 EOF\n"      // another file system
      "4: OFDLCK ADVISORY  READ  -1 00:05:85 0 EOF\n"       // no process
      "garbage\n"
      "5: FLOCK  ADVISORY  WRITE 99 0a:1b:85 0 EOF\n";
  // Each row that must not match fails in its own way, as marked above, so 4242 alone remains.
  EXPECT_EQ(lockers_in(locks, makedev(0, 5), 85), (std::vector<pid_t>{4242}));
  // The table writes device numbers in hexadecimal and the inode in decimal: 0a:1b:85 is major 10,
  // minor 27, inode 85.
  EXPECT_EQ(lockers_in(locks, makedev(0x0a, 0x1b), 85), (std::vector<pid_t>{99}));
  EXPECT_TRUE(lockers_in("", makedev(0, 5), 85).empty());
}

TEST(PortHolders, AProcessWithThePortOpenIsNamedAndTheListerItselfIsNot) {
  Pty pty;  // this process holds the slave side open itself
  // The child writes one byte after it has opened and locked the port. Without that wait
  // holders_of could look too early and find no one.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = ::open(pty.slave_path().c_str(), O_RDWR | O_NOCTTY);
    ::flock(fd, LOCK_EX);
    char c = 'x';
    (void)!::write(ready[1], &c, 1);
    ::pause();
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  // Taken while the child lives. The checks on the result come after the child is killed and
  // reaped, so a failing one cannot leave it paused.
  const auto holders = holders_of(pty.slave_path());
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);

  ASSERT_EQ(holders.size(), 1u);
  EXPECT_EQ(holders[0].pid, child);
  EXPECT_FALSE(holders[0].name.empty());
  // This process still has the slave side open through pty, yet the list is empty: the caller is
  // left out.
  EXPECT_TRUE(holders_of(pty.slave_path()).empty());
  EXPECT_TRUE(holders_of("/tmp/no-such-device-here").empty());
}

TEST(PortHolders, HoldersReadAsProgramAndPid) {
  EXPECT_EQ(describe_holders({{812, "minicom"}, {900, ""}}),
            "minicom (pid 812), a process (pid 900)");
  // With neither a name nor a pid to show, the text falls back to general words.
  EXPECT_EQ(describe_holders({{0, ""}}), "another program");
}

}  // namespace
