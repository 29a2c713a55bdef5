// The simulator's pseudo-terminal: raw both ways, alive between clients, and
// no exclusive hold left behind by a client that died.
#include "platform/pty.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

using rig::platform::Pty;

namespace {

std::string read_some(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 2000) <= 0) return {};
  char buf[64];
  ssize_t n = ::read(fd, buf, sizeof buf);
  return n > 0 ? std::string(buf, n) : std::string();
}

}  // namespace

TEST(Pty, BytesCrossUnchangedAndNothingIsEchoedBeforeAClientSetsTheLineUp) {
  Pty pty;
  int client = ::open(pty.slave_path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(client, 0);
  ASSERT_EQ(::write(client, "a\r\n\x03", 4), 4);
  EXPECT_EQ(read_some(pty.master_fd()), std::string("a\r\n\x03", 4));
  ASSERT_EQ(::write(pty.master_fd(), "b\r\n", 3), 3);
  EXPECT_EQ(read_some(client), "b\r\n");
  // No echo of what the master sent came back to it.
  char c;
  EXPECT_EQ(::read(pty.master_fd(), &c, 1), -1);
  EXPECT_EQ(errno, EAGAIN);
  ::close(client);
}

TEST(Pty, MasterSeesNoHangUpWhenAClientCloses) {
  Pty pty;
  int client = ::open(pty.slave_path().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(client, 0);
  ::close(client);
  pollfd p{pty.master_fd(), POLLIN, 0};
  EXPECT_EQ(::poll(&p, 1, 0), 0);
  char c;
  EXPECT_EQ(::read(pty.master_fd(), &c, 1), -1);
  EXPECT_EQ(errno, EAGAIN);
}

namespace {

int exclusive(int fd) {
  int on = 0;
  return ::ioctl(fd, TIOCGEXCL, &on) == 0 ? on : -1;
}

// A client as the programs are one: the port locked, then held exclusively.
// Runs in a child that waits to be killed; returns its pid once it holds.
pid_t holding_client(const std::string& path) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) ::_exit(1);
    [[maybe_unused]] auto n = ::write(ready[1], "x", 1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char c;
  const bool held = ::read(ready[0], &c, 1) == 1;
  ::close(ready[0]);
  return held ? pid : -1;
}

// Until the close watch fires (a client has closed the port), 2 s at most.
bool client_closed(const Pty& pty) {
  pollfd p{pty.client_closed_fd(), POLLIN, 0};
  return ::poll(&p, 1, 2000) == 1;
}

}  // namespace

TEST(Pty, AClientKilledWhileItHeldThePortLeavesNoExclusiveHoldBehind) {
  Pty pty;
  ASSERT_GE(pty.client_closed_fd(), 0);
  const pid_t client = holding_client(pty.slave_path());
  ASSERT_GT(client, 0);
  int probe = ::open(pty.slave_path().c_str(), O_RDWR | O_NOCTTY);  // root may open it
  ASSERT_GE(probe, 0);
  EXPECT_EQ(exclusive(probe), 1);

  // Another program opening and closing the port while the client lives:
  // the hold stays.
  ::close(::open(pty.slave_path().c_str(), O_RDWR | O_NOCTTY));
  ASSERT_TRUE(client_closed(pty));
  EXPECT_FALSE(pty.release_stale_hold());
  EXPECT_EQ(exclusive(probe), 1);

  // Killed with the port held: nothing of it is left.
  ::kill(client, SIGKILL);
  ::waitpid(client, nullptr, 0);
  ASSERT_TRUE(client_closed(pty));
  EXPECT_TRUE(pty.release_stale_hold());
  EXPECT_EQ(exclusive(probe), 0);
  // A port nobody held needs nothing.
  EXPECT_FALSE(pty.release_stale_hold());
  ::close(probe);
}
