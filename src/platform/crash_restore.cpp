// Fatal-signal, terminate and exit hooks that restore the terminal.
#include "platform/crash_restore.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace rig::platform::crash_restore {

namespace {

// Always taken: the program has no other use for them.
constexpr int kFatal[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT,
                          // Taken only while nothing else handles them: once the
                          // event loop stops the program on them, its normal
                          // shutdown restores the terminal.
                          SIGINT, SIGTERM, SIGHUP};
constexpr int kFatalCount = sizeof kFatal / sizeof kFatal[0];
constexpr int kAlwaysCount = 6;

// Everything the handlers need, filled in by arm() before they are installed.
struct State {
  volatile std::sig_atomic_t armed = 0;
  volatile std::sig_atomic_t pending = 0;  // not yet restored since arm()
  int fd = -1;
  termios saved{};
  char reset[kMaxReset]{};
  std::size_t reset_len = 0;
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

}  // namespace

void arm(int fd, const termios& saved, std::string_view reset) {
  if (g_state.armed) disarm();
  g_state.fd = fd;
  g_state.saved = saved;
  g_state.reset_len = reset.size() < kMaxReset ? reset.size() : kMaxReset;
  std::memcpy(g_state.reset, reset.data(), g_state.reset_len);
  g_state.pending = 1;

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
  g_state.armed = 1;
}

void disarm() {
  if (!g_state.armed) return;
  g_state.armed = 0;
  g_state.pending = 0;
  // Only where the handler is still ours: a later one (the event loop's) stays.
  for (int i = 0; i < kFatalCount; ++i) {
    struct sigaction cur {};
    ::sigaction(kFatal[i], nullptr, &cur);
    if (g_state.mine[i] && cur.sa_handler == on_fatal)
      ::sigaction(kFatal[i], &g_state.old[i], nullptr);
  }
  std::set_terminate(g_state.old_terminate);
}

void restore_now() noexcept {
  if (!g_state.pending) return;
  g_state.pending = 0;
  write_all(g_state.fd, g_state.reset, g_state.reset_len);
  ::tcsetattr(g_state.fd, TCSANOW, &g_state.saved);
}

bool armed() {
  return g_state.armed != 0;
}

}  // namespace rig::platform::crash_restore
