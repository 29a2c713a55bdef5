// The ncurses terminal backend: drawing, key input, resize, suspend, restore.
#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include "platform/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/cp437.h"
#include "platform/crash_restore.h"
#include "platform/key_decoder.h"
#include "platform/screen_diff.h"
#include "platform/terminal_layout.h"

namespace rig::platform {

namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

bool no_color_env() {
  const char* v = std::getenv("NO_COLOR");
  return v != nullptr && v[0] != '\0';
}

// A terminfo string without its "$<5>" padding delays, or "" when the
// terminal has none.
std::string cap(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (const char* p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end) {
        p = end;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

chtype acs_char(Acs a) {
  switch (a) {
    case Acs::hline:
      return ACS_HLINE;
    case Acs::vline:
      return ACS_VLINE;
    case Acs::ulcorner:
      return ACS_ULCORNER;
    case Acs::urcorner:
      return ACS_URCORNER;
    case Acs::llcorner:
      return ACS_LLCORNER;
    case Acs::lrcorner:
      return ACS_LRCORNER;
    case Acs::ltee:
      return ACS_LTEE;
    case Acs::rtee:
      return ACS_RTEE;
    case Acs::ttee:
      return ACS_TTEE;
    case Acs::btee:
      return ACS_BTEE;
    case Acs::plus:
      return ACS_PLUS;
    case Acs::rarrow:
      return ACS_RARROW;
    case Acs::larrow:
      return ACS_LARROW;
    case Acs::uarrow:
      return ACS_UARROW;
    case Acs::darrow:
      return ACS_DARROW;
    case Acs::ckboard:
      return ACS_CKBOARD;
    case Acs::block:
      return ACS_BLOCK;
    case Acs::bullet:
      return ACS_BULLET;
    case Acs::diamond:
      return ACS_DIAMOND;
    case Acs::degree:
      return ACS_DEGREE;
    case Acs::plminus:
      return ACS_PLMINUS;
    case Acs::lequal:
      return ACS_LEQUAL;
    case Acs::gequal:
      return ACS_GEQUAL;
    case Acs::pi:
      return ACS_PI;
    case Acs::none:
      break;
  }
  return ' ';
}

}  // namespace

struct Terminal::Impl : std::enable_shared_from_this<Impl> {
  Impl(EventLoop& l, KeyQueue& k, const Screen& s, Options o)
      : loop(l), keys(k), screen(s), opts(o) {}

  EventLoop& loop;
  KeyQueue& keys;
  const Screen& screen;
  Options opts;
  std::optional<KeyDecoder> decoder;  // made at start(), when the locale is known

  bool running = false;
  bool suspended = false;
  bool hook_added = false;
  SCREEN* scr = nullptr;
  termios saved_tty{};
  TerminalLayout layout;
  ColorMode mode = ColorMode::mono;
  bool utf8 = false;
  PairTable pairs{0};

  std::optional<Screen> shown;  // what the terminal shows, when it shows the screen
  std::uint64_t shown_gen = 0;
  bool full = true;  // the next draw repaints everything
  int cursor_visible = -1;

  std::optional<EventLoop::WatchId> in_watch, sig_watch;
  int sig_fd = -1;
  sigset_t old_mask{};
  std::optional<Scheduler::TimerId> esc_timer;
  Instant esc_timer_at{0};

  void start();
  void stop();
  void draw();
  void on_input();
  void on_signal();
  void schedule_tick();
  void resize();
  void suspend();
  void resume();
  void put_cell(int y, int x, Cell cell);
  void set_cursor_visible(int v) {
    if (v == cursor_visible) return;
    curs_set(v);
    cursor_visible = v;
  }
};

void Terminal::Impl::start() {
  if (running) return;
  std::setlocale(LC_ALL, "");
  // Only the character set matters here; numbers are read and written the
  // same way in every locale (a decimal point, never a comma).
  std::setlocale(LC_NUMERIC, "C");
  utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  decoder.emplace(keys, KeyDecoderOptions{opts.esc_timeout, utf8});
  if (!isatty(kIn) || !isatty(kOut))
    throw std::runtime_error("standard input and output must be a terminal");
  if (tcgetattr(kOut, &saved_tty) != 0)
    throw std::runtime_error("cannot read the terminal's settings");

  // The stop signals belong to the event loop; curses would take them for
  // itself where they are still at their default.
  struct sigaction old_int {
  }, old_term{};
  sigaction(SIGINT, nullptr, &old_int);
  sigaction(SIGTERM, nullptr, &old_term);
  scr = newterm(nullptr, stdout, stdin);
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGTERM, &old_term, nullptr);
  if (scr == nullptr) throw std::runtime_error("unknown terminal type (TERM)");
  set_term(scr);
  if (cap("cup").empty()) {  // a "dumb" terminal cannot show a full screen
    endwin();
    delscreen(scr);
    scr = nullptr;
    tcsetattr(kOut, TCSADRAIN, &saved_tty);
    throw std::runtime_error("the terminal type (TERM) cannot move the cursor");
  }

  // Raw bytes in (we decode the keys ourselves), but Ctrl+C, Ctrl+Z and
  // Ctrl+\ still raise their signals.
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  termios t{};
  if (tcgetattr(kOut, &t) == 0) {
    t.c_lflag |= ISIG;
    tcsetattr(kOut, TCSANOW, &t);
  }
  def_prog_mode();

  if (!opts.no_color && !no_color_env() && has_colors() && start_color() == OK) {
    mode = COLORS >= 16 ? ColorMode::colors16 : ColorMode::colors8;
    // Pair 0 stays the terminal's own colours, so that clearing is one
    // erase sequence even where the terminal lacks background-colour erase
    // (curses would otherwise clear by writing blanks, which tmux keeps as
    // wrapped lines). Every cell of the screen names its colours itself.
    use_default_colors();
    pairs = PairTable(COLOR_PAIRS);
  } else {
    mode = ColorMode::mono;
    pairs = PairTable(0);
  }

  crash_restore::arm(kOut, saved_tty, cap("sgr0") + cap("cnorm") + cap("rmcup"));

  // Resize and job control come in through a descriptor, read by the loop.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGWINCH);
  sigaddset(&set, SIGTSTP);
  sigaddset(&set, SIGCONT);
  sigprocmask(SIG_BLOCK, &set, &old_mask);
  sig_fd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);

  std::weak_ptr<Impl> weak = weak_from_this();
  in_watch = loop.watch_fd(kIn, [weak] {
    if (auto self = weak.lock()) self->on_input();
  });
  if (sig_fd >= 0) {
    sig_watch = loop.watch_fd(sig_fd, [weak] {
      if (auto self = weak.lock()) self->on_signal();
    });
  }
  if (!hook_added) {
    loop.add_idle_hook([weak] {
      if (auto self = weak.lock()) self->draw();
    });
    hook_added = true;
  }

  layout = TerminalLayout{COLS, LINES};
  shown.reset();
  full = true;
  cursor_visible = -1;
  suspended = false;
  running = true;
}

void Terminal::Impl::stop() {
  if (!running) return;
  running = false;
  if (esc_timer) loop.cancel(*esc_timer);
  esc_timer.reset();
  if (in_watch) loop.unwatch(*in_watch);
  if (sig_watch) loop.unwatch(*sig_watch);
  in_watch.reset();
  sig_watch.reset();
  if (sig_fd >= 0) {
    signalfd_siginfo info;
    while (read(sig_fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    }
    close(sig_fd);
    sig_fd = -1;
  }
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);

  if (!suspended) {
    set_cursor_visible(1);
    endwin();
  }
  delscreen(scr);
  scr = nullptr;
  // endwin() leaves the tty as it found it at start; make sure of it.
  tcsetattr(kOut, TCSADRAIN, &saved_tty);
  crash_restore::disarm();
  shown.reset();
  suspended = false;
}

void Terminal::Impl::put_cell(int y, int x, Cell cell) {
  Style st = style_for(cell.attr, mode);
  std::uint8_t ch = st.hidden ? ' ' : cell.ch;
  attr_t a = A_NORMAL;
  if (st.bold) a |= A_BOLD;
  if (st.blink) a |= A_BLINK;
  if (st.reverse) a |= A_REVERSE;
  short pair = 0;
  if (mode != ColorMode::mono) {
    auto p = pairs.get(st.fg, st.bg);
    if (p.fresh) init_pair(p.number, st.fg, st.bg);
    pair = p.number;
  }
  if (utf8) {
    wchar_t w[2] = {static_cast<wchar_t>(cp437_to_unicode(ch)), L'\0'};
    cchar_t cc;
    setcchar(&cc, w, a, pair, nullptr);
    mvadd_wch(y, x, &cc);  // ERR in the last cell of the terminal, which is still written
  } else {
    Fallback fb = cp437_fallback(ch);
    chtype c = fb.acs != Acs::none ? acs_char(fb.acs) : static_cast<unsigned char>(fb.ascii);
    mvaddch(y, x, c | a | COLOR_PAIR(pair));
  }
}

void Terminal::Impl::draw() {
  if (!running || suspended) return;
  const std::uint64_t gen = screen.generation();
  if (!full && shown && gen == shown_gen) return;

  if (layout.too_small()) {
    if (full || shown) {
      erase();
      mvaddstr(0, 0, too_small_message(layout.cols, layout.rows).c_str());
      set_cursor_visible(0);
      refresh();
    }
    shown.reset();
    full = false;
    return;
  }

  const bool all = full || !shown;
  if (all) erase();
  for (const CellRun& run : all ? all_runs() : changed_runs(*shown, screen)) {
    int y = layout.term_row(run.row);
    if (y < 0) continue;
    for (int c = run.col; c < run.col + run.len; ++c)
      put_cell(y, TerminalLayout::term_col(c), screen.at(c, run.row));
  }

  const int col = screen.cursor_col(), row = screen.cursor_row();
  const int y = Screen::on_screen(col, row) ? layout.term_row(row) : -1;
  if (y >= 0) {
    move(y, TerminalLayout::term_col(col));
    set_cursor_visible(1);
  } else {
    set_cursor_visible(0);
  }
  refresh();
  shown = screen;
  shown_gen = gen;
  full = false;
}

void Terminal::Impl::on_input() {
  unsigned char buf[256];
  ssize_t n = read(kIn, buf, sizeof buf);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    // The terminal is gone (hang-up or end of input): nothing more will come.
    if (in_watch) loop.unwatch(*in_watch);
    in_watch.reset();
    loop.request_stop();
    return;
  }
  const Instant now = loop.now();
  for (ssize_t i = 0; i < n; ++i) decoder->feed(buf[i], now);
  schedule_tick();
}

void Terminal::Impl::schedule_tick() {
  auto due = decoder->deadline();
  if (esc_timer && due && *due == esc_timer_at) return;
  if (esc_timer) loop.cancel(*esc_timer);
  esc_timer.reset();
  if (!due) return;
  std::weak_ptr<Impl> weak = weak_from_this();
  esc_timer_at = *due;
  esc_timer = loop.call_at(*due, [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->esc_timer.reset();
    self->decoder->tick(self->loop.now());
    self->schedule_tick();
  });
}

void Terminal::Impl::on_signal() {
  signalfd_siginfo info;
  while (read(sig_fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    switch (info.ssi_signo) {
      case SIGWINCH:
        resize();
        break;
      case SIGTSTP:
        suspend();
        break;
      case SIGCONT:
        resume();
        break;
      default:
        break;
    }
  }
}

void Terminal::Impl::resize() {
  if (!running) return;
  winsize ws{};
  if (ioctl(kOut, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    resizeterm(ws.ws_row, ws.ws_col);
  layout = TerminalLayout{COLS, LINES};
  clear();  // erase and repaint from a cleared terminal
  full = true;
  draw();
}

void Terminal::Impl::suspend() {
  if (!running || suspended) return;
  set_cursor_visible(1);
  endwin();
  suspended = true;
  raise(SIGSTOP);  // SIGTSTP itself is blocked; this stops us as it would have
  resume();        // here again after fg
}

void Terminal::Impl::resume() {
  if (!running) return;
  if (!suspended) reset_prog_mode();  // stopped from outside: the shell may have reset the tty
  suspended = false;
  cursor_visible = -1;
  resize();  // the size may have changed meanwhile; repaints all
}

Terminal::Terminal(EventLoop& loop, KeyQueue& keys, const Screen& screen, Options opts)
    : impl_(std::make_shared<Impl>(loop, keys, screen, opts)) {}

Terminal::~Terminal() {
  impl_->stop();
}

void Terminal::start() {
  impl_->start();
}
void Terminal::stop() {
  impl_->stop();
}
bool Terminal::running() const {
  return impl_->running;
}
void Terminal::draw() {
  impl_->draw();
}
void Terminal::redraw() {
  if (impl_->running) clearok(curscr, TRUE);
  impl_->full = true;
}
bool Terminal::too_small() const {
  return impl_->running && impl_->layout.too_small();
}
int Terminal::cols() const {
  return impl_->layout.cols;
}
int Terminal::rows() const {
  return impl_->layout.rows;
}
ColorMode Terminal::color_mode() const {
  return impl_->mode;
}
bool Terminal::utf8() const {
  return impl_->utf8;
}
void Terminal::bell() {
  if (impl_->running && !impl_->suspended) beep();
}

}  // namespace rig::platform
