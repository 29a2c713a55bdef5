// Puts the terminal and the serial port back however the program dies: on a
// fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL; SIGQUIT, SIGINT,
// SIGTERM and SIGHUP while nothing else handles them), on an uncaught
// exception (std::terminate) and on exit() without the normal shutdown. What
// to restore is captured while all is well: the tty's saved settings and the
// bytes that leave the terminal's full-screen mode; the serial port's
// settings as it was found. The restore itself uses only async-signal-safe
// calls (write, tcsetattr, tcflush, ioctl).
//
// A fatal signal handler has no other way to reach this state than a static
// block, so it is kept here, in one place, and nothing else reads it.
#pragma once

#include <termios.h>

#include <string_view>

namespace rig::platform::crash_restore {

// The most reset bytes kept; more are cut.
constexpr std::size_t kMaxReset = 256;
// Serial ports held at once.
constexpr int kMaxPorts = 2;

// Remember to restore fd to `saved` and to write `reset` to it, and install
// the hooks. A second arm() replaces what the first remembered.
void arm(int fd, const termios& saved, std::string_view reset);

// Remove the terminal's restore (the normal shutdown has restored the
// terminal itself); the hooks go when nothing is left to restore.
void disarm();

// The same for a serial port: on the way out DTR and RTS drop, what is queued
// is dropped, the settings go back to `saved` and the exclusive hold is
// released, as a normal close does. false when kMaxPorts are held already.
bool arm_port(int fd, const termios& saved);
// The port has been closed (or lost) by the program.
void disarm_port(int fd);

// Restore now, at most once per arm(). Async-signal-safe.
void restore_now() noexcept;

bool armed();

}  // namespace rig::platform::crash_restore
