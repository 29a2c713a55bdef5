// A pseudo-terminal pair for the radio simulator. Both ends are raw, so bytes
// cross unchanged in both directions from the first moment.
#include "platform/pty.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace rig::platform {

namespace {

[[noreturn]] void fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

void make_raw(int fd) {
  termios t{};
  if (::tcgetattr(fd, &t) != 0) fail("tcgetattr");
  ::cfmakeraw(&t);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (::tcsetattr(fd, TCSANOW, &t) != 0) fail("tcsetattr");
}

}  // namespace

Pty::Pty() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) fail("posix_openpt");
  try {
    if (::grantpt(master_) != 0) fail("grantpt");
    if (::unlockpt(master_) != 0) fail("unlockpt");
    char name[128];
    if (int err = ::ptsname_r(master_, name, sizeof name); err != 0) {
      errno = err;
      fail("ptsname_r");
    }
    slave_ = name;
    int flags = ::fcntl(master_, F_GETFL);
    if (flags < 0 || ::fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) fail("fcntl");
    // Without an open slave the master reads EIO (and polls as hung up) from
    // the moment the last client closes until the next one opens. Holding one
    // slave fd here keeps the pair alive between clients. Its settings are the
    // ones a client finds: raw, so nothing is echoed or translated.
    slave_keep_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave_keep_ < 0) fail("open pty slave");
    make_raw(slave_keep_);
    make_raw(master_);
    // Without the watch the simulator still works; only a stale hold is not
    // cleared.
    closed_watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (closed_watch_ >= 0 &&
        ::inotify_add_watch(closed_watch_, name, IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
      ::close(closed_watch_);
      closed_watch_ = -1;
    }
  } catch (...) {
    if (slave_keep_ >= 0) ::close(slave_keep_);
    ::close(master_);
    throw;
  }
}

Pty::~Pty() {
  if (closed_watch_ >= 0) ::close(closed_watch_);
  if (slave_keep_ >= 0) ::close(slave_keep_);
  if (master_ >= 0) ::close(master_);
}

bool Pty::release_stale_hold() {
  if (closed_watch_ >= 0) {
    alignas(inotify_event) char buf[4096];
    while (::read(closed_watch_, buf, sizeof buf) > 0) {
    }
  }
  int exclusive = 0;
  if (::ioctl(slave_keep_, TIOCGEXCL, &exclusive) != 0 || !exclusive) return false;
  // A client that holds the port holds this lock too.
  if (::flock(slave_keep_, LOCK_EX | LOCK_NB) != 0) return false;
  ::ioctl(slave_keep_, TIOCNXCL);
  ::flock(slave_keep_, LOCK_UN);
  return true;
}

}  // namespace rig::platform
