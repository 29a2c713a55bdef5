// A program run on a pseudo-terminal of 80 x 25 that the benchmark reads as
// the terminal would: what it writes is counted and its recent text kept, so
// that the benchmark can wait for a screen text and press keys.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/event_loop.h"
#include "platform/pty.h"

namespace rig::bench {

class TerminalChild {
 public:
  // Starts argv[0] with argv as its arguments, TERM=xterm, on the terminal.
  TerminalChild(platform::EventLoop& loop, const std::vector<std::string>& argv);
  ~TerminalChild();  // SIGTERM and reaped, if still running

  pid_t pid() const { return pid_; }
  long bytes() const { return bytes_; }
  // The last 64 KiB the program wrote; clear_tail() forgets them.
  const std::string& tail() const { return tail_; }
  void clear_tail() { tail_.clear(); }
  bool shows(const std::string& text) const { return tail_.find(text) != std::string::npos; }
  // Waits up to `limit` for the text to be written.
  bool wait_for(const std::string& text, platform::Duration limit);

  void send(const std::string& keys);
  // Waits up to `limit` for the program to end; its exit code, or -1.
  int wait_exit(platform::Duration limit);

 private:
  platform::EventLoop& loop_;
  platform::Pty term_;
  pid_t pid_ = -1;
  long bytes_ = 0;
  std::string tail_;
  platform::EventLoop::WatchId watch_ = 0;
};

}  // namespace rig::bench
