#include "platform/job_control.h"

#include <unistd.h>

#include <csignal>

namespace rig::platform {

void with_signal_at_default(int sig, const std::function<void()>& fn) {
  struct sigaction dfl {
  }, old{};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, &old);
  sigset_t only{}, old_mask{};
  sigemptyset(&only);
  sigaddset(&only, sig);
  ::sigprocmask(SIG_UNBLOCK, &only, &old_mask);
  fn();
  ::sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  ::sigaction(sig, &old, nullptr);
}

bool in_foreground(int tty_fd) {
  return ::tcgetpgrp(tty_fd) == ::getpgrp();
}

bool wait_for_foreground(int tty_fd) {
  // Setting the foreground group to our own is the job-control check with
  // no effect of its own: from the background it raises SIGTTOU on the group
  // and is restarted after SIGCONT; once in the foreground it changes
  // nothing. Only a SIGTTOU at its default and unblocked stops us: an
  // ignored or blocked one would let the call take the terminal from the
  // shell, so the disposition and the mask are set for the call alone.
  int rc = -1;
  with_signal_at_default(SIGTTOU, [&] { rc = ::tcsetpgrp(tty_fd, ::getpgrp()); });
  return rc == 0 && in_foreground(tty_fd);
}

}  // namespace rig::platform
