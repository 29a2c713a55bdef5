#include "platform/job_control.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace {

using rig::platform::in_foreground;
using rig::platform::wait_for_foreground;

// A session of its own on a fresh pseudo-terminal, whose leader plays the
// shell: its child, in a group of its own, is the program and waits for the
// terminal. The leader gives the child the terminal (fg) either before it
// waits or once it has stopped, and exits with what it saw:
//   0 the child returned true, in the foreground, as it should have
//   10 + signal: the child stopped on that signal (the first case must not)
//   others: a step failed.
int run_session(bool fg_first) {
  const pid_t leader = fork();
  if (leader != 0) {
    int status = 0;
    waitpid(leader, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
  }
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) _exit(90);
  if (setsid() < 0) _exit(91);
  const int tty = open(ptsname(master), O_RDWR);  // the session's terminal
  if (tty < 0 || ioctl(tty, TIOCSCTTY, 0) != 0) _exit(92);
  // The shell ignores the terminal's job-control signals, as shells do.
  signal(SIGTTOU, SIG_IGN);
  int go[2];
  if (pipe(go) != 0) _exit(93);
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    char c;
    if (read(go[0], &c, 1) != 1) _exit(94);
    const bool ok = wait_for_foreground(tty) && in_foreground(tty);
    _exit(ok ? 0 : 1);
  }
  setpgid(child, child);
  if (fg_first && tcsetpgrp(tty, child) != 0) _exit(95);
  if (write(go[1], "x", 1) != 1) _exit(96);
  int status = 0;
  int stopped_by = 0;
  waitpid(child, &status, WUNTRACED);
  if (WIFSTOPPED(status)) {
    stopped_by = WSTOPSIG(status);
    if (tcsetpgrp(tty, child) != 0) _exit(97);
    kill(child, SIGCONT);
    waitpid(child, &status, 0);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) _exit(98);
  _exit(stopped_by == 0 ? 0 : 10 + stopped_by);
}

// From the background the wait stops the program with SIGTTOU until the
// shell hands the terminal over and continues it; in the foreground already
// (fg came before the wait) it returns at once, with no stop to miss a
// continue.
TEST(JobControl, WaitForForegroundStopsOnSigttouUntilFgAndReturnsAtOnceInTheForeground) {
  EXPECT_EQ(run_session(/*fg_first=*/false), 10 + SIGTTOU);
  EXPECT_EQ(run_session(/*fg_first=*/true), 0);
}

}  // namespace
