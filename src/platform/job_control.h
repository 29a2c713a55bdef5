// The terminal's job control, for a program that stops itself for Ctrl+Z.
#pragma once

#include <functional>

namespace rig::platform {

// Runs fn with the signal at its default action and unblocked, then puts
// back the action and the mask it found: for a call that must be stopped by
// the signal (a raise of SIGTSTP, a tcsetpgrp from the background).
void with_signal_at_default(int sig, const std::function<void()>& fn);

// Whether this process's group is the terminal's foreground group.
bool in_foreground(int tty_fd);

// Waits, stopped, until the shell gives this process's group the terminal
// again (fg), and returns true then; returns at once when it has it. The
// kernel checks the group and stops the whole group with SIGTTOU in one
// step, so a fg that comes at any moment is never missed, as it can be
// between a test of the group and a raise(SIGTSTP) (a stop signal throws
// away the SIGCONT that came before it). False when it cannot wait: an
// orphaned group, which the kernel never stops, or not this terminal's
// session.
bool wait_for_foreground(int tty_fd);

}  // namespace rig::platform
