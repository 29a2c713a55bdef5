// The tty line on a pseudo-terminal: what reaches the device, the settings it
// is given and gives back, and how it fails.
#include "platform/tty_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/exit_codes.h"
#include "platform/pty.h"

using namespace rig::platform;

namespace {

// Gathers bytes until there are at least as many as wanted. On silence, end of file or an error it
// returns what it has, so that the caller's comparison fails and shows the bytes instead of the
// test hanging.
std::vector<std::uint8_t> read_master(int fd, std::size_t want) {
  std::vector<std::uint8_t> out;
  while (out.size() < want) {
    pollfd p{fd, POLLIN, 0};
    // The 5 s limit is for each wait, not for the whole read; a poll that fails ends the loop too.
    if (::poll(&p, 1, 5000) <= 0) break;
    std::uint8_t buf[64];
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  return out;
}

// On Linux the master side of a pseudo-terminal reports the settings of the slave, so the tests
// can look at the line without opening its path again.
termios attrs(int fd) {
  termios t{};
  EXPECT_EQ(::tcgetattr(fd, &t), 0);
  return t;
}

// Returns the kind of error that opening the path gives, and its text if asked for. A port that
// does open is closed again at once, since nothing holds the result, and the test is marked as
// failed.
PortError::Kind open_failure(const std::string& path, std::string* message = nullptr) {
  EventLoop loop;
  try {
    TtyLine::open(path, loop);
  } catch (const PortError& e) {
    if (message) *message = e.what();
    return e.kind();
  }
  ADD_FAILURE() << path << " opened";
  return PortError::Kind::Other;
}

}  // namespace

TEST(TtyLine, BytesCrossBothWaysOnAPseudoTerminal) {
  Pty pty;
  EventLoop loop;
  auto line = TtyLine::open(pty.slave_path(), loop);
  std::vector<std::uint8_t> got;
  line->set_sink([&](std::uint8_t b) { got.push_back(b); });

  // ICRNL would turn 0x0D into 0x0A, and IXON would swallow 0x11 and 0x13, so either setting left
  // on shows as a wrong or missing byte.
  const std::uint8_t in[] = {0x00, 0x0A, 0x0D, 0x11, 0x13, 0xFF};  // no translation, no XON/XOFF
  ASSERT_EQ(::write(pty.master_fd(), in, sizeof in), (ssize_t)sizeof in);
  EXPECT_TRUE(loop.wait_until([&] { return got.size() == sizeof in; }, ms(5000)));
  EXPECT_EQ(got, std::vector<std::uint8_t>(in, in + sizeof in));

  // With output processing on, 0x0A could go out as 0x0D 0x0A, and the four bytes read back would
  // differ.
  for (std::uint8_t b : {0x00, 0x0A, 0x0D, 0x0B}) line->send(b);
  EXPECT_EQ(read_master(pty.master_fd(), 4), (std::vector<std::uint8_t>{0x00, 0x0A, 0x0D, 0x0B}));
  EXPECT_FALSE(line->lost()) << line->lost_reason();
}

TEST(TtyLine, AppliesTheCatLineSettingsAndPutsTheOldOnesBackAtClose) {
  Pty pty;
  // Settings a previous user might have left: cooked, 9600 7E1, flow control.
  termios before = attrs(pty.master_fd());
  before.c_lflag |= ICANON | ECHO;
  before.c_iflag |= IXON | ICRNL;
  before.c_cflag = (before.c_cflag & ~CSIZE) | CS7 | PARENB | CRTSCTS;
  cfsetispeed(&before, B9600);
  cfsetospeed(&before, B9600);
  ASSERT_EQ(::tcsetattr(pty.master_fd(), TCSANOW, &before), 0);
  // tcsetattr succeeds if even one of the changes could be made, so the settings are read back and
  // the later comparison uses what the device really holds.
  before = attrs(pty.master_fd());

  EventLoop loop;
  auto line = TtyLine::open(pty.slave_path(), loop);
  const termios t = attrs(pty.master_fd());
  // The line runs at 4800 baud with 8 data bits, no parity and two stop bits. CLOCAL makes it
  // ignore the modem control lines, and CREAD turns the receiver on.
  EXPECT_EQ(cfgetospeed(&t), (speed_t)B4800);
  EXPECT_EQ(cfgetispeed(&t), (speed_t)B4800);
  EXPECT_EQ(t.c_cflag & CSIZE, (tcflag_t)CS8);
  EXPECT_TRUE(t.c_cflag & CSTOPB);
  EXPECT_TRUE(t.c_cflag & CLOCAL);
  EXPECT_TRUE(t.c_cflag & CREAD);
  // A mask of several bits is false only when all of them are clear, so one check covers the whole
  // group.
  EXPECT_FALSE(t.c_cflag & (PARENB | CRTSCTS));
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
  EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | ICRNL | INLCR | ISTRIP));
  EXPECT_FALSE(t.c_oflag & OPOST);
  // With VMIN and VTIME both zero a read returns at once with whatever has arrived, even nothing.
  EXPECT_EQ(t.c_cc[VMIN], 0);
  EXPECT_EQ(t.c_cc[VTIME], 0);

  // The master stays open, so the settings can still be read after the line has given up the
  // slave.
  line->close();
  const termios after = attrs(pty.master_fd());
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(cfgetospeed(&after), (speed_t)B9600);
}

TEST(TtyLine, ASecondOpenOfAHeldPortFailsBusyAndTheLockEndsAtClose) {
  Pty pty;
  EventLoop loop;
  auto first = TtyLine::open(pty.slave_path(), loop);
  std::string message;
  EXPECT_EQ(open_failure(pty.slave_path(), &message), PortError::Kind::Busy);
  EXPECT_EQ(message, "serial port " + pty.slave_path() + " is in use by another program");
  // Destroying the line without calling close() must release the lock as well.
  first.reset();
  EXPECT_NO_THROW(TtyLine::open(pty.slave_path(), loop));
}

TEST(TtyLine, PortsThatCannotBeOpenedFailWithTheirKind) {
  char dir[] = "/tmp/ttyline-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/plain";
  std::fclose(std::fopen(file.c_str(), "w"));

  // A regular file, a directory and a character device that is no terminal all end in the same
  // kind and the same wording; only a path that does not exist is told apart.
  struct Case {
    std::string path;
    PortError::Kind kind;
    std::string message;
  } cases[] = {
      {"/dev/ttyRIG-none", PortError::Kind::Missing, "serial port /dev/ttyRIG-none does not exist"},
      {file, PortError::Kind::NotTty, file + " is not a serial port"},
      {dir, PortError::Kind::NotTty, std::string(dir) + " is not a serial port"},
      {"/dev/null", PortError::Kind::NotTty, "/dev/null is not a serial port"},
  };
  for (const auto& c : cases) {
    std::string message;
    EXPECT_EQ(open_failure(c.path, &message), c.kind) << c.path;
    EXPECT_EQ(message, c.message);
  }
  ::unlink(file.c_str());
  ::rmdir(dir);
}

TEST(TtyLine, OpenErrorsReadAsOneLineWithTheirOwnExitCode) {
  // As root the permission case cannot be met on a real device; the text and
  // the group come from the device node all the same.
  char path[] = "/tmp/ttyperm-XXXXXX";
  int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  ::close(fd);
  // Giving a file to user 0 needs privilege, so the test has to run as root. Group 0 is where the
  // 'root' in the expected advice comes from.
  ASSERT_EQ(::chown(path, 0, 0), 0);
  // Read and write for the group make joining it worthwhile advice; the mode 0600 further down
  // takes that away and changes the text.
  ASSERT_EQ(::chmod(path, 0660), 0);
  // Nothing is opened here: the error number is handed in, and the text is made from it and the
  // path.
  PortError denied = port_error_for(EACCES, path);
  EXPECT_EQ(denied.kind(), PortError::Kind::Permission);
  EXPECT_EQ(std::string(denied.what()), std::string("permission denied on ") + path +
                                            ": join the group 'root' (sudo usermod -aG root $USER)"
                                            " and log in again");
  // A group that may not use it is no help.
  ASSERT_EQ(::chmod(path, 0600), 0);
  EXPECT_EQ(std::string(port_error_for(EPERM, path).what()),
            std::string("permission denied on ") + path +
                ": its mode is 0600, so no group may use it; ask the administrator for access");
  ::unlink(path);

  // Kind and exit code are checked apart because they do not pair off one to one: EIO is of kind
  // Other but shares its exit code with a missing port.
  struct Case {
    int err;
    PortError::Kind kind;
    int exit_code;
  } cases[] = {
      {ENOENT, PortError::Kind::Missing, rig::exitcode::PORT_MISSING},
      {ENXIO, PortError::Kind::Missing, rig::exitcode::PORT_MISSING},
      {EPERM, PortError::Kind::Permission, rig::exitcode::PORT_DENIED},
      {ENOTTY, PortError::Kind::NotTty, rig::exitcode::PORT_NOT_TTY},
      {EBUSY, PortError::Kind::Busy, rig::exitcode::PORT_BUSY},
      {EIO, PortError::Kind::Other, rig::exitcode::PORT_MISSING},
  };
  for (const auto& c : cases) {
    PortError e = port_error_for(c.err, "/dev/ttyS0");
    EXPECT_EQ(e.kind(), c.kind) << c.err;
    EXPECT_EQ(e.exit_code(), c.exit_code) << c.err;
    EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
  }
}

TEST(TtyLine, PeerClosingTheMasterMarksTheLineLostAndSendingThenDoesNothing) {
  // Held by pointer so that the master can be closed in mid-test while the line is still open.
  auto pty = std::make_unique<Pty>();
  // Copied now, because the Pty is gone by the time the message is checked.
  const std::string path = pty->slave_path();
  EventLoop loop;
  auto line = TtyLine::open(path, loop);
  pty.reset();
  // The hang-up is noticed while the loop runs, so the test waits for it instead of checking
  // straight away.
  EXPECT_TRUE(loop.wait_until([&] { return line->lost(); }, ms(5000)));
  EXPECT_NE(line->lost_reason().find(path), std::string::npos) << line->lost_reason();
  // Neither this send nor the close after it may throw on a line that is already lost.
  line->send(0x00);
  line->close();
  loop.pause(ms(1));  // the closed fd is no longer watched
}
