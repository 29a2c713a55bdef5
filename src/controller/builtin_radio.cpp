#include "controller/builtin_radio.h"

#include <unistd.h>

#include <cerrno>

namespace rig::controller {

namespace {
// The pseudo-terminal holds kilobytes; a byte nobody reads is lost, as on a
// wire.
void to_master(int fd, std::uint8_t b) {
  for (;;) {
    const ssize_t n = ::write(fd, &b, 1);
    if (n == 1 || (n < 0 && errno != EINTR)) return;
  }
}
}  // namespace

BuiltInRadio::BuiltInRadio(platform::EventLoop& loop)
    : loop_(loop), sim_(loop, [this](std::uint8_t b) {
        if (on_sent_) on_sent_(b);
        to_master(pty_.master_fd(), b);
      }) {
  watch_ = loop_.watch_fd(pty_.master_fd(), [this] { readable(); });
}

bool BuiltInRadio::PttInput::set_line(platform::ModemLine, bool raised) {
  std::uint8_t& status = sim_.state().status;
  status = static_cast<std::uint8_t>(raised ? status | sim::flag::PTT : status & ~sim::flag::PTT);
  return true;
}

BuiltInRadio::~BuiltInRadio() {
  if (watch_) loop_.unwatch(watch_);
}

void BuiltInRadio::readable() {
  std::uint8_t buf[256];
  for (;;) {
    const ssize_t n = ::read(pty_.master_fd(), buf, sizeof buf);
    if (n > 0) {
      for (ssize_t i = 0; i < n; ++i) {
        if (on_byte_) on_byte_(buf[i]);
        sim_.receive(buf[i]);
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // EAGAIN: all read. The slave side stays open in the Pty, so an end of
    // file or an error here means nothing more can come: stop watching.
    if (n < 0 && errno == EAGAIN) return;
    loop_.unwatch(watch_);
    watch_ = 0;
    return;
  }
}

}  // namespace rig::controller
