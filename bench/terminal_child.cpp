/*
 * Forks a program onto the slave side of a pseudo-terminal and drives it from the parent's event
 * loop. A watch on the master end gathers output into a running count and a bounded tail. The
 * waits run that same loop, so output can keep arriving while they wait. Once wait_exit has reaped
 * the program, pid_ is -1 and the destructor signals nothing.
 */
#include "terminal_child.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace rig::bench {

TerminalChild::TerminalChild(platform::EventLoop& loop, const std::vector<std::string>& argv)
    : loop_(loop) {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  ::ioctl(term_.master_fd(), TIOCSWINSZ, &ws);
  pid_ = ::fork();
  if (pid_ < 0) {
    std::perror("fork");
    std::exit(70);
  }
  if (pid_ == 0) {
    ::setsid();
    // Must follow setsid: a session leader without a terminal acquires the one it opens.
    const int fd = ::open(term_.slave_path().c_str(), O_RDWR);  // the controlling terminal
    if (fd < 0) _exit(126);
    ::dup2(fd, 0);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    // Also drops the inherited master end and the spare slave descriptor.
    for (int i = 3; i < 1024; ++i) ::close(i);
    ::setenv("TERM", "xterm", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    _exit(127);
  }
  watch_ = loop_.watch_fd(term_.master_fd(), [this] {
    char buf[4096];
    for (;;) {
      const ssize_t n = ::read(term_.master_fd(), buf, sizeof buf);
      if (n > 0) {
        bytes_ += n;
        tail_.append(buf, static_cast<std::size_t>(n));
        if (tail_.size() > 65536) tail_.erase(0, tail_.size() - 65536);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      return;
    }
  });
}

TerminalChild::~TerminalChild() {
  if (watch_) loop_.unwatch(watch_);
  // A result of 0 means still running; a program that already ended is reaped by this call.
  if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

bool TerminalChild::wait_for(const std::string& text, platform::Duration limit) {
  return loop_.wait_until([&] { return shows(text); }, limit);
}

void TerminalChild::send(const std::string& keys) {
  if (::write(term_.master_fd(), keys.data(), keys.size()) < 0) std::perror("write");
}

int TerminalChild::wait_exit(platform::Duration limit) {
  int status = 0;
  const bool ended =
      loop_.wait_until([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, limit);
  if (!ended) return -1;
  pid_ = -1;
  // Death by a signal gives -1 like a timeout, but only a timeout keeps pid_.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace rig::bench
