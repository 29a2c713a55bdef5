// The terminal backend: shows the cell screen on a real terminal and turns
// the terminal's key bytes into the keys the PC keyboard delivered. ncurses
// knows the terminal (terminfo), sets its modes and the alternate screen; the
// drawing is our own (TerminalOutput): when the event loop goes idle and the
// screen has changed, what changed goes out in one write. It reads the
// terminal itself (curses' own key handling stays off) and decodes escape
// sequences without curses' one-second ESC delay. The terminal is put back on every way out:
// stop(), the destructor, a fatal signal, an uncaught exception, exit().
#pragma once

#include <memory>

#include "platform/event_loop.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/screen.h"

namespace rig::platform {

struct TerminalOptions {
  bool no_color = false;  // monochrome whatever the terminal can do (as does NO_COLOR=1)
  Duration esc_timeout = ms(40);
};

class Terminal {
 public:
  using Options = TerminalOptions;

  // Keys go into `keys`; `screen` is read at every draw. All three must
  // outlive the terminal.
  Terminal(EventLoop& loop, KeyQueue& keys, const Screen& screen, Options opts = {});
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Throws std::runtime_error, as start() would, when stdin or stdout is not
  // a terminal or the terminal type cannot show a full screen; touches
  // nothing. For a program that must know before it opens anything else.
  static void check_usable();

  // Takes the locale from the environment, enters full-screen mode on
  // stdin/stdout, starts reading keys and drawing at idle time. Throws
  // std::runtime_error when stdin or stdout is not a terminal or the
  // terminal type is unknown. Ctrl+C, Ctrl+Z and Ctrl+\ keep their signals.
  void start();
  // Leaves full-screen mode and restores the terminal. Safe to call again.
  void stop();
  bool running() const;

  // Brings the terminal up to date with the screen, if it changed. The event
  // loop calls it when idle; call it directly to show something at once.
  void draw();
  // Makes the next draw() repaint the whole terminal.
  void redraw();

  // The terminal is smaller than 80 x 24 and shows a message instead.
  bool too_small() const;
  int cols() const;
  int rows() const;
  ColorMode color_mode() const;
  bool utf8() const;

  // Sounds the terminal's bell (for BellSpeaker). Nothing when not running.
  void bell();

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;  // shared with the loop's callbacks, which hold it weakly
};

}  // namespace rig::platform
