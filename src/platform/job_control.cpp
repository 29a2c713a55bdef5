#include "platform/job_control.h"

#include <unistd.h>

#include <csignal>

namespace rig::platform {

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
  struct sigaction dfl {
  }, old{};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(SIGTTOU, &dfl, &old);
  sigset_t only{}, old_mask{};
  sigemptyset(&only);
  sigaddset(&only, SIGTTOU);
  ::sigprocmask(SIG_UNBLOCK, &only, &old_mask);
  const int rc = ::tcsetpgrp(tty_fd, ::getpgrp());
  ::sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  ::sigaction(SIGTTOU, &old, nullptr);
  return rc == 0 && in_foreground(tty_fd);
}

}  // namespace rig::platform
