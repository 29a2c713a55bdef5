// A pseudo-terminal pair for the radio simulator. Both ends are raw, so bytes
// cross unchanged in both directions from the first moment.
#include "platform/pty.h"

#include <fcntl.h>
#include <stdlib.h>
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
  } catch (...) {
    if (slave_keep_ >= 0) ::close(slave_keep_);
    ::close(master_);
    throw;
  }
}

Pty::~Pty() {
  if (slave_keep_ >= 0) ::close(slave_keep_);
  if (master_ >= 0) ::close(master_);
}

}  // namespace rig::platform
