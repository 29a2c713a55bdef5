// Fatal-signal, terminate and exit hooks that restore the terminal and the
// serial port.
#include "platform/crash_restore.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace rig::platform::crash_restore {

namespace {

// Always taken: the program has no other use for them.
constexpr int kFatal[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL,
                          // Taken only while nothing else handles them: once the
                          // event loop stops the program on them (Ctrl+\ as a
                          // stop like Ctrl+C), its normal shutdown turns CAT
                          // off and restores the terminal.
                          SIGQUIT, SIGINT, SIGTERM, SIGHUP};
constexpr int kFatalCount = sizeof kFatal / sizeof kFatal[0];
constexpr int kAlwaysCount = 5;

struct Port {
  volatile std::sig_atomic_t pending = 0;
  int fd = -1;
  termios saved{};
};

// Everything the handlers need, filled in before they are installed.
struct State {
  volatile std::sig_atomic_t armed = 0;    // the terminal's restore
  volatile std::sig_atomic_t pending = 0;  // not yet restored since arm()
  int fd = -1;
  termios saved{};
  char reset[kMaxReset]{};
  std::size_t reset_len = 0;
  Port ports[kMaxPorts];
  bool installed = false;
  struct sigaction old[kFatalCount] {};
  bool mine[kFatalCount]{};
  std::terminate_handler old_terminate = nullptr;
  bool atexit_registered = false;
};
State g_state;

void write_all(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

extern "C" void on_fatal(int sig) {
  int saved_errno = errno;
  restore_now();
  // Hand the signal to whoever had it before (the default action: a core
  // dump or the abort), re-raised so that it is delivered once we return.
  for (int i = 0; i < kFatalCount; ++i)
    if (kFatal[i] == sig) ::sigaction(sig, &g_state.old[i], nullptr);
  ::raise(sig);
  errno = saved_errno;
}

void on_terminate() {
  restore_now();
  std::terminate_handler next = g_state.old_terminate;
  if (next) next();
  std::abort();
}

void on_exit() {
  restore_now();
}

bool anything_armed() {
  if (g_state.armed) return true;
  for (const Port& p : g_state.ports)
    if (p.pending) return true;
  return false;
}

void install() {
  if (g_state.installed) return;
  struct sigaction sa {};
  sa.sa_handler = on_fatal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  for (int i = 0; i < kFatalCount; ++i) {
    ::sigaction(kFatal[i], nullptr, &g_state.old[i]);
    g_state.mine[i] = i < kAlwaysCount || g_state.old[i].sa_handler == SIG_DFL;
    if (g_state.mine[i]) ::sigaction(kFatal[i], &sa, nullptr);
  }
  g_state.old_terminate = std::set_terminate(on_terminate);
  if (!g_state.atexit_registered) {
    std::atexit(on_exit);
    g_state.atexit_registered = true;
  }
  g_state.installed = true;
}

void uninstall_if_idle() {
  if (!g_state.installed || anything_armed()) return;
  g_state.installed = false;
  // Only where the handler is still ours: a later one (the event loop's) stays.
  for (int i = 0; i < kFatalCount; ++i) {
    struct sigaction cur {};
    ::sigaction(kFatal[i], nullptr, &cur);
    if (g_state.mine[i] && cur.sa_handler == on_fatal)
      ::sigaction(kFatal[i], &g_state.old[i], nullptr);
  }
  std::set_terminate(g_state.old_terminate);
}

void restore_port(Port& p) noexcept {
  if (!p.pending) return;
  p.pending = 0;
  int bits = TIOCM_DTR | TIOCM_RTS;
  ::ioctl(p.fd, TIOCMBIC, &bits);
  ::tcflush(p.fd, TCIOFLUSH);
  ::tcsetattr(p.fd, TCSANOW, &p.saved);
  ::ioctl(p.fd, TIOCNXCL);
}

}  // namespace

void arm(int fd, const termios& saved, std::string_view reset) {
  g_state.armed = 0;
  g_state.fd = fd;
  g_state.saved = saved;
  g_state.reset_len = reset.size() < kMaxReset ? reset.size() : kMaxReset;
  std::memcpy(g_state.reset, reset.data(), g_state.reset_len);
  g_state.pending = 1;
  g_state.armed = 1;
  install();
}

void disarm() {
  g_state.armed = 0;
  g_state.pending = 0;
  uninstall_if_idle();
}

bool arm_port(int fd, const termios& saved) {
  for (Port& p : g_state.ports) {
    if (p.pending) continue;
    p.fd = fd;
    p.saved = saved;
    p.pending = 1;
    install();
    return true;
  }
  return false;
}

void disarm_port(int fd) {
  for (Port& p : g_state.ports)
    if (p.pending && p.fd == fd) p.pending = 0;
  uninstall_if_idle();
}

void restore_now() noexcept {
  for (Port& p : g_state.ports) restore_port(p);
  if (!g_state.pending) return;
  g_state.pending = 0;
  write_all(g_state.fd, g_state.reset, g_state.reset_len);
  ::tcsetattr(g_state.fd, TCSANOW, &g_state.saved);
}

bool armed() {
  return g_state.armed != 0;
}

}  // namespace rig::platform::crash_restore
