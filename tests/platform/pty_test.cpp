// The simulator's pseudo-terminal: raw both ways and alive between clients.
#include "platform/pty.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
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
