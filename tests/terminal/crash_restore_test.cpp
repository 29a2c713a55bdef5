#include "platform/crash_restore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

namespace crash_restore = rig::platform::crash_restore;

namespace {

// A pseudo-terminal standing for the user's terminal: the test reads what the
// program wrote to it on the master side and its settings on the slave.
struct Tty {
  int master = -1;
  int slave = -1;
  Tty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~Tty() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
  std::string read_master() {
    std::string out;
    char buf[256];
    pollfd p{master, POLLIN, 0};
    while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
  }
};

// Runs body in a child that has armed the restore and then put the tty in
// raw mode, as the backend does. Returns the child's wait status.
int run_child(Tty& tty, const std::function<void()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    termios saved{};
    tcgetattr(tty.slave, &saved);
    crash_restore::arm(tty.slave, saved, "<reset>");
    termios raw = saved;
    cfmakeraw(&raw);
    tcsetattr(tty.slave, TCSANOW, &raw);
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

void throw_boom() {
  throw std::runtime_error("boom");
}
void throw_through_noexcept() noexcept {
  throw_boom();
}

bool canonical(int fd) {
  termios t{};
  tcgetattr(fd, &t);
  return (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
}

}  // namespace

TEST(CrashRestore, FatalSignalRestoresTheTtyAndStillKillsTheProgram) {
  for (int sig : {SIGABRT, SIGILL, SIGQUIT, SIGTERM}) {
    Tty tty;
    ASSERT_GE(tty.slave, 0);
    ASSERT_TRUE(canonical(tty.slave));
    int status = run_child(tty, [sig] { raise(sig); });
    ASSERT_TRUE(WIFSIGNALED(status)) << sig;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_TRUE(canonical(tty.slave)) << sig;
    EXPECT_NE(tty.read_master().find("<reset>"), std::string::npos) << sig;
  }
}

TEST(CrashRestore, UncaughtExceptionAndExitRestoreTheTty) {
  {
    Tty tty;
    ASSERT_GE(tty.slave, 0);
    // Escaping a noexcept function ends in std::terminate, as an exception
    // out of main() would (the test framework would catch it otherwise).
    int status = run_child(tty, [] { throw_through_noexcept(); });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    EXPECT_TRUE(canonical(tty.slave));
    std::string out = tty.read_master();
    EXPECT_EQ(out.find("<reset>"), out.rfind("<reset>")) << "restored once: " << out;
    EXPECT_NE(out.find("<reset>"), std::string::npos);
  }
  {
    Tty tty;
    ASSERT_GE(tty.slave, 0);
    int status = run_child(tty, [] { std::exit(5); });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 5);
    EXPECT_TRUE(canonical(tty.slave));
  }
}

TEST(CrashRestore, DisarmLeavesTheTtyAloneAndKeepsHandlersInstalledLater) {
  Tty tty;
  ASSERT_GE(tty.slave, 0);
  int status = run_child(tty, [] {
    // The event loop takes SIGTERM after the terminal started.
    struct sigaction sa {};
    sa.sa_handler = [](int) { _exit(7); };
    sigaction(SIGTERM, &sa, nullptr);
    crash_restore::disarm();
    raise(SIGTERM);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_FALSE(canonical(tty.slave));  // nothing restored after disarm
  EXPECT_EQ(tty.read_master().find("<reset>"), std::string::npos);
}

namespace {

speed_t speed_of(int fd) {
  termios t{};
  tcgetattr(fd, &t);
  return cfgetospeed(&t);
}

int exclusive(int fd) {
  int on = 0;
  return ioctl(fd, TIOCGEXCL, &on) == 0 ? on : -1;
}

}  // namespace

TEST(CrashRestore, AFatalSignalPutsTheSerialPortBackAsACloseWould) {
  // The terminal and a serial port armed as rigdesk arms them; the port set
  // up for the radio (raw, 4800 baud, held exclusively) from 9600 baud.
  for (int sig : {SIGQUIT, SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(sig);
    Tty term, port;
    ASSERT_GE(port.slave, 0);
    termios found{};
    tcgetattr(port.slave, &found);
    cfsetospeed(&found, B9600);
    cfsetispeed(&found, B9600);
    tcsetattr(port.slave, TCSANOW, &found);
    int status = run_child(term, [&port, found, sig] {
      crash_restore::arm_port(port.slave, found);
      termios radio = found;
      cfmakeraw(&radio);
      cfsetospeed(&radio, B4800);
      cfsetispeed(&radio, B4800);
      tcsetattr(port.slave, TCSANOW, &radio);
      ioctl(port.slave, TIOCEXCL);
      raise(sig);
    });
    // The signal goes on to whoever had it: the default kills the child; a
    // sanitizer's SIGSEGV report ends it with an exit code.
    if (WIFSIGNALED(status))
      EXPECT_EQ(WTERMSIG(status), sig);
    else
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
    EXPECT_TRUE(canonical(term.slave));
    EXPECT_EQ(speed_of(port.slave), B9600);
    EXPECT_TRUE(canonical(port.slave));
    EXPECT_EQ(exclusive(port.slave), 0);
  }
}

TEST(CrashRestore, APortClosedByTheProgramIsLeftAloneAndTheTerminalStillRestored) {
  Tty term, port;
  ASSERT_GE(port.slave, 0);
  termios found{};
  tcgetattr(port.slave, &found);
  int status = run_child(term, [&port, found] {
    crash_restore::arm_port(port.slave, found);
    crash_restore::disarm_port(port.slave);
    termios other = found;
    cfmakeraw(&other);
    tcsetattr(port.slave, TCSANOW, &other);
    raise(SIGQUIT);
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(canonical(term.slave));
  EXPECT_FALSE(canonical(port.slave));
}
