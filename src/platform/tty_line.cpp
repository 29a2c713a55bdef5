// The serial line on a tty device: opening with a clear reason when it cannot
// be had, the line settings of the radio's CAT port, exclusive use while open,
// and reading on the event loop.
#include "platform/tty_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/crash_restore.h"
#include "platform/exit_codes.h"
#include "platform/port_access.h"

namespace rig::platform {

int PortError::exit_code() const {
  switch (kind_) {
    case Kind::Missing:
      return exitcode::PORT_MISSING;
    case Kind::Permission:
      return exitcode::PORT_DENIED;
    case Kind::NotTty:
      return exitcode::PORT_NOT_TTY;
    case Kind::Busy:
      return exitcode::PORT_BUSY;
    case Kind::Other:
      break;
  }
  // Still a port that cannot be used (EX_UNAVAILABLE), not a fault of ours.
  return exitcode::PORT_MISSING;
}

PortError port_error_for(int err, const std::string& path) {
  using K = PortError::Kind;
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return {K::Missing, "serial port " + path + " does not exist"};
    case ENXIO:
    case ENODEV:
      return {K::Missing, "serial port " + path + " has no device behind it"};
    case EACCES:
    case EPERM:
      return {K::Permission, "permission denied on " + path + ": " + permission_advice(path)};
    case ENOTTY:
    case EISDIR:
      return {K::NotTty, path + " is not a serial port"};
    case EBUSY:
    case EWOULDBLOCK:
      return {K::Busy, "serial port " + path + " is in use by another program"};
    default:
      return {K::Other, "cannot open serial port " + path + ": " + std::strerror(err)};
  }
}

struct TtyLine::Impl {
  EventLoop& loop;
  std::string path;
  int fd = -1;
  EventLoop::WatchId watch = 0;
  EventLoop::SuspendHookId suspend_hooks = 0;
  termios saved{};
  termios radio{};  // the line's settings for the radio
  Sink sink;
  std::string lost;

  Impl(EventLoop& l, std::string p) : loop(l), path(std::move(p)) {}

  // The device has gone: nothing more can be read, sent or restored on it.
  void mark_lost(const std::string& why) {
    if (fd < 0) return;
    lost = "serial port " + path + " lost: " + why;
    loop.unwatch(watch);
    loop.remove_suspend_hooks(suspend_hooks);
    crash_restore::disarm_port(fd);
    ::close(fd);
    fd = -1;
  }

  void on_events(short revents) {
    std::uint8_t buf[512];
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n > 0) {
        for (ssize_t i = 0; i < n; ++i)
          if (sink) sink(buf[i]);
        if (fd < 0) return;  // a sink may close the line
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n == 0 || errno == EAGAIN) {
        // With VMIN and VTIME 0 a read of nothing only means "nothing now";
        // a hang-up is told by poll, and would be reported for ever.
        if (revents & (POLLHUP | POLLERR)) mark_lost("hang-up");
        return;
      }
      return mark_lost(std::strerror(errno));
    }
  }

  void modem_lines(int request, int bits) {
    if (bits == 0 || fd < 0) return;
    // A pseudo-terminal has no modem lines; that is no fault.
    if (::ioctl(fd, request, &bits) != 0 && errno != ENOTTY && errno != EINVAL)
      throw PortError(PortError::Kind::Other,
                      "cannot set the modem lines of " + path + ": " + std::strerror(errno));
  }
};

TtyLine::TtyLine(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TtyLine::~TtyLine() {
  close();
}

std::unique_ptr<TtyLine> TtyLine::open(const std::string& path, EventLoop& loop,
                                       const TtyOptions& options) {
  using K = PortError::Kind;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISCHR(st.st_mode))
    throw PortError(K::NotTty, path + " is not a serial port");

  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw port_error_for(errno, path);
  auto impl = std::make_unique<Impl>(loop, path);
  impl->fd = fd;
  // Until the line is built, a failure closes the fd; nothing is restored
  // because nothing has been changed yet.
  auto fail = [&](PortError e) -> PortError {
    ::close(fd);
    impl->fd = -1;
    return e;
  };

  if (!::isatty(fd)) throw fail(PortError(K::NotTty, path + " is not a serial port"));
  // flock holds against every other program that asks, root included.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    throw fail(err == EWOULDBLOCK ? port_error_for(EBUSY, path) : port_error_for(err, path));
  }
  if (::tcgetattr(fd, &impl->saved) != 0) throw fail(port_error_for(errno, path));
  ::ioctl(fd, TIOCEXCL);

  termios t = impl->saved;
  ::cfmakeraw(&t);
  ::cfsetispeed(&t, B4800);
  ::cfsetospeed(&t, B4800);
  t.c_cflag &= ~(CSIZE | PARENB | CRTSCTS);
  t.c_cflag |= CS8 | CSTOPB | CLOCAL | CREAD;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (::tcsetattr(fd, TCSANOW, &t) != 0) {
    const int err = errno;
    ::ioctl(fd, TIOCNXCL);
    throw fail(
        PortError(K::Other, "cannot set up serial port " + path + ": " + std::strerror(err)));
  }
  // Whatever came in before the port was ours is not an answer to us.
  ::tcflush(fd, TCIFLUSH);
  impl->radio = t;

  if (options.need_modem_lines) {
    int bits = 0;
    if (::ioctl(fd, TIOCMGET, &bits) != 0) {
      const int err = errno;
      ::tcsetattr(fd, TCSANOW, &impl->saved);
      ::ioctl(fd, TIOCNXCL);
      throw fail(PortError(
          K::NotTty, err == ENOTTY || err == EINVAL
                         ? path + " has no RTS or DTR to key the radio with"
                         : "cannot read the modem lines of " + path + ": " + std::strerror(err)));
    }
  }

  try {
    impl->modem_lines(
        TIOCMBIS, (options.hold_dtr_low ? 0 : TIOCM_DTR) | (options.hold_rts_low ? 0 : TIOCM_RTS));
    impl->modem_lines(
        TIOCMBIC, (options.hold_dtr_low ? TIOCM_DTR : 0) | (options.hold_rts_low ? TIOCM_RTS : 0));
  } catch (const PortError& e) {
    ::tcsetattr(fd, TCSANOW, &impl->saved);
    ::ioctl(fd, TIOCNXCL);
    throw fail(e);
  }

  // A fatal signal puts the port back as a close would.
  crash_restore::arm_port(fd, impl->saved);
  Impl* raw = impl.get();
  impl->watch = loop.watch_fd_events(fd, [raw](short revents) { raw->on_events(revents); });
  // Stopped by Ctrl+Z (between two exchanges), the port has its old settings
  // back; after fg it is the radio's again, and what came in meanwhile, at
  // settings not ours, is dropped. DTR, RTS and the exclusive hold stay.
  impl->suspend_hooks = loop.add_suspend_hooks(
      [raw] {
        if (raw->fd >= 0) ::tcsetattr(raw->fd, TCSANOW, &raw->saved);
      },
      [raw] {
        if (raw->fd < 0) return;
        ::tcsetattr(raw->fd, TCSANOW, &raw->radio);
        ::tcflush(raw->fd, TCIFLUSH);
      });
  return std::unique_ptr<TtyLine>(new TtyLine(std::move(impl)));
}

void TtyLine::send(std::uint8_t byte) {
  Impl& m = *impl_;
  // Full output buffers do not happen at the paces the exchange keeps; if one
  // does, a short wait for room, then the byte is dropped and the echo check
  // reports it.
  for (int tries = 0; m.fd >= 0 && tries < 20; ++tries) {
    ssize_t n = ::write(m.fd, &byte, 1);
    if (n == 1) return;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      m.loop.wait_writable(m.fd, ms(5));
      continue;
    }
    if (n < 0 && (errno == EIO || errno == ENXIO)) return m.mark_lost(std::strerror(errno));
    return;
  }
}

void TtyLine::set_sink(Sink sink) {
  impl_->sink = std::move(sink);
}

bool TtyLine::lost() const {
  return !impl_->lost.empty();
}

std::string TtyLine::lost_reason() const {
  return impl_->lost;
}

bool TtyLine::set_line(ModemLine line, bool raised) {
  Impl& m = *impl_;
  if (m.fd < 0) return false;
  int bits = line == ModemLine::Rts ? TIOCM_RTS : TIOCM_DTR;
  return ::ioctl(m.fd, raised ? TIOCMBIS : TIOCMBIC, &bits) == 0;
}

const std::string& TtyLine::path() const {
  return impl_->path;
}

void TtyLine::close() {
  Impl& m = *impl_;
  if (m.fd < 0) return;
  m.loop.unwatch(m.watch);
  m.loop.remove_suspend_hooks(m.suspend_hooks);
  crash_restore::disarm_port(m.fd);
  // Drop DTR and RTS even if they were up before we came: a raised RTS can
  // key the transmitter of an interface left on the port.
  int bits = TIOCM_DTR | TIOCM_RTS;
  ::ioctl(m.fd, TIOCMBIC, &bits);
  // tcdrain could wait for ever on a stuck line; what is still queued after
  // the last pause is of no use to anyone.
  ::tcflush(m.fd, TCIOFLUSH);
  ::tcsetattr(m.fd, TCSANOW, &m.saved);
  ::ioctl(m.fd, TIOCNXCL);
  ::flock(m.fd, LOCK_UN);
  ::close(m.fd);
  m.fd = -1;
}

}  // namespace rig::platform
