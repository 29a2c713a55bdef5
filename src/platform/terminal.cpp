// The terminal backend: ncurses for the terminal's description, its modes
// and the alternate screen; the cells drawn by TerminalOutput and written in
// one piece per update; key input, resize, suspend, restore.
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
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/crash_restore.h"
#include "platform/job_control.h"
#include "platform/key_decoder.h"
#include "platform/terminal_layout.h"
#include "platform/terminal_output.h"

namespace rig::platform {

namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

// All of `bytes`, or false when the terminal would not take them.
bool write_all(const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  while (n > 0) {
    const ssize_t w = ::write(kOut, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

bool no_color_env() {
  const char* v = std::getenv("NO_COLOR");
  return v != nullptr && v[0] != '\0';
}

// A terminfo string without its "$<5>" padding delays (nothing here runs at a
// speed that needs them).
std::string without_padding(const char* s) {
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

// A terminfo string, or "" when the terminal has none.
std::string cap(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  return without_padding(s);
}

// A parameterised terminfo string, expanded by tiparm, or nothing when the
// terminal has none.
std::function<std::string(int)> cap1(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  return [raw = std::string(s)](int a) {
    const char* r = tiparm(raw.c_str(), a);
    return r ? without_padding(r) : std::string();
  };
}
std::function<std::string(int, int)> cap2(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  return [raw = std::string(s)](int a, int b) {
    const char* r = tiparm(raw.c_str(), a, b);
    return r ? without_padding(r) : std::string();
  };
}

bool flag(const char* name) {
  return tigetflag(const_cast<char*>(name)) > 0;
}

// The terminal's colours: setaf/setab in ANSI order, or the older setf/setb,
// which number them the PC way round (red and blue swapped).
bool has_colour_strings() {
  return (!cap("setaf").empty() && !cap("setab").empty()) ||
         (!cap("setf").empty() && !cap("setb").empty());
}

TermCaps load_caps(ColorMode mode) {
  TermCaps c;
  c.cup = cap2("cup");
  c.cuu = cap1("cuu");
  c.cud = cap1("cud");
  c.cuf = cap1("cuf");
  c.cub = cap1("cub");
  c.hpa = cap1("hpa");
  c.vpa = cap1("vpa");
  c.cuu1 = cap("cuu1");
  c.cud1 = cap("cud1");
  c.cuf1 = cap("cuf1");
  c.cub1 = cap("cub1");
  c.cr = cap("cr");
  c.clear = cap("clear");
  c.ed = cap("ed");
  c.sgr0 = cap("sgr0");
  c.bold = cap("bold");
  c.blink = cap("blink");
  c.rev = cap("rev");
  c.op = cap("op");
  c.smacs = cap("smacs");
  c.rmacs = cap("rmacs");
  c.civis = cap("civis");
  c.cnorm = cap("cnorm");
  c.move_in_standout = flag("msgr");
  c.last_cell_scrolls = flag("am") && !flag("xenl");
  c.rmam = cap("rmam");
  c.smam = cap("smam");
  if (mode == ColorMode::mono) return c;
  const int count = mode == ColorMode::colors16 ? 16 : 8;
  auto setaf = cap1("setaf"), setab = cap1("setab");
  auto setf = cap1("setf"), setb = cap1("setb");
  for (int n = 0; n < count; ++n) {
    const int pc = (n & ~5) | ((n & 1) << 2) | ((n & 4) >> 2);
    const auto i = static_cast<std::size_t>(n);
    c.setaf[i] = setaf ? setaf(n) : setf ? setf(pc) : std::string();
    c.setab[i] = setab ? setab(n) : setb ? setb(pc) : std::string();
  }
  return c;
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
  bool suspended = false;       // curses' endwin() is in force
  bool taken_by_shell = false;  // the shell had the terminal at the last suspend()
  bool hook_added = false;
  SCREEN* scr = nullptr;
  termios saved_tty{};
  TerminalLayout layout;
  ColorMode mode = ColorMode::mono;
  bool utf8 = false;
  std::optional<TerminalOutput> output;
  std::string enter;  // what puts the terminal back into full-screen mode after endwin()

  std::optional<Screen> shown;  // what the terminal shows, when it shows the screen
  std::uint64_t shown_gen = 0;
  bool full = true;     // the next draw repaints everything
  std::string pending;  // goes out ahead of the next drawing

  std::optional<EventLoop::WatchId> in_watch, sig_watch;
  std::optional<EventLoop::SuspendHookId> suspend_hooks;
  int sig_fd = -1;
  sigset_t old_mask{};
  std::optional<Scheduler::TimerId> esc_timer;
  Instant esc_timer_at{0};

  void start();
  void stop();
  void draw();
  void send(std::string bytes);
  void hand_back();
  void on_input();
  void on_signal();
  void schedule_tick();
  void take_size();
  void resize();
  void suspend();
  bool stop_wait();
  void resume();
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
  termios t{};
  if (tcgetattr(kOut, &t) == 0) {
    t.c_lflag |= ISIG;
    tcsetattr(kOut, TCSANOW, &t);
  }
  def_prog_mode();

  mode = ColorMode::mono;
  if (!opts.no_color && !no_color_env() && tigetnum(const_cast<char*>("colors")) >= 8 &&
      has_colour_strings())
    mode = tigetnum(const_cast<char*>("colors")) >= 16 ? ColorMode::colors16 : ColorMode::colors8;
  output.emplace(load_caps(mode),
                 utf8 ? utf8_glyphs() : fallback_glyphs(cap("acsc"), !cap("smacs").empty()), mode);
  enter = cap("enacs") + cap("smcup");

  // newterm() has only buffered its set-up strings (alternate screen, line
  // drawing set); they must reach the terminal before our own writes.
  // curs_set() sends and flushes; without a cursor string, delay_output(0)
  // flushes.
  TermState st;
  if (curs_set(1) != ERR)
    st.cursor_visible = 1;
  else
    delay_output(0);
  output->set_state(st);

  std::string reset = cap("sgr0");
  if (!cap("smacs").empty() && reset.find(cap("rmacs")) == std::string::npos) reset += cap("rmacs");
  if (mode != ColorMode::mono) reset += cap("op");
  crash_restore::arm(kOut, saved_tty, reset + cap("cnorm") + cap("rmcup"));

  // Resize and a continue after a stop from outside come in through a
  // descriptor, read by the loop. Ctrl+Z (SIGTSTP) is the loop's: it stops
  // the program between two exchanges, handing the terminal back first.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGWINCH);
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
  suspend_hooks = loop.add_suspend_hooks(
      [weak] {
        if (auto self = weak.lock()) self->suspend();
      },
      [weak] {
        if (auto self = weak.lock()) self->resume();
      });
  loop.set_stop_wait([weak] {
    auto self = weak.lock();
    return self && self->stop_wait();
  });
  if (!hook_added) {
    loop.add_idle_hook([weak] {
      if (auto self = weak.lock()) self->draw();
    });
    hook_added = true;
  }

  layout = TerminalLayout{COLS, LINES};
  shown.reset();
  full = true;
  pending.clear();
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
  if (suspend_hooks) loop.remove_suspend_hooks(*suspend_hooks);
  loop.set_stop_wait({});
  in_watch.reset();
  sig_watch.reset();
  suspend_hooks.reset();
  if (sig_fd >= 0) {
    signalfd_siginfo info;
    while (read(sig_fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    }
    close(sig_fd);
    sig_fd = -1;
  }
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);

  if (!suspended) hand_back();
  delscreen(scr);
  scr = nullptr;
  // endwin() leaves the tty as it found it at start; make sure of it.
  tcsetattr(kOut, TCSADRAIN, &saved_tty);
  crash_restore::disarm();
  shown.reset();
  output.reset();
  suspended = false;
}

// Normal attributes and the cursor back, then curses leaves full-screen mode
// (the cursor to the bottom line, the alternate screen off, the tty reset).
void Terminal::Impl::hand_back() {
  pending.clear();
  write_all(output->hand_back());
  endwin();
}

void Terminal::Impl::send(std::string bytes) {
  if (!pending.empty()) {
    bytes.insert(0, pending);
    pending.clear();
  }
  if (bytes.empty() || write_all(bytes)) return;
  // Some of it may have gone out: nothing is known of the terminal any more.
  output->forget();
  shown.reset();
  full = true;
}

void Terminal::Impl::draw() {
  if (!running || suspended) return;
  const std::uint64_t gen = screen.generation();
  if (!full && shown && gen == shown_gen) return;

  if (layout.too_small()) {
    if (full || shown) {
      shown.reset();
      full = false;
      send(output->message(too_small_message(layout.cols, layout.rows), layout));
    }
    return;
  }

  const bool all = full || !shown;
  std::string bytes = output->update(all ? nullptr : &*shown, screen, layout);
  shown = screen;
  shown_gen = gen;
  full = false;
  send(std::move(bytes));
}

void Terminal::Impl::on_input() {
  unsigned char buf[256];
  ssize_t n = read(kIn, buf, sizeof buf);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    // The terminal is gone (hang-up or end of input): nothing more will come.
    // The SIGHUP that comes with it is the same event, not a second request.
    if (in_watch) loop.unwatch(*in_watch);
    in_watch.reset();
    loop.request_stop(/*hang_up=*/true);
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
      case SIGCONT:
        loop.continued();
        resume();
        break;
      default:
        break;
    }
  }
}

// The terminal's size now; curses is told too, for where endwin() leaves the
// cursor.
void Terminal::Impl::take_size() {
  winsize ws{};
  if (ioctl(kOut, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    resizeterm(ws.ws_row, ws.ws_col);
  layout = TerminalLayout{COLS, LINES};
}

void Terminal::Impl::resize() {
  if (!running || suspended) return;
  take_size();
  full = true;  // cleared with normal attributes and drawn again
  draw();
}

// Before the loop stops the program for Ctrl+Z; resume() follows after fg.
// Run from a wrapper, the program may no longer own the terminal by then
// (the shell took it when the wrapper stopped): touching it would stop us on
// SIGTTOU halfway, and the shell has put its own settings back.
void Terminal::Impl::suspend() {
  if (!running || suspended) return;
  if (in_foreground(kOut)) hand_back();
  suspended = true;
  taken_by_shell = !in_foreground(kOut);
}

// The loop's stop, once every hook has run. With the terminal the shell's
// (see suspend()) the job counts as stopped already and its fg may come at
// any moment: a raise(SIGTSTP) after fg's SIGCONT would stop us for good. So
// we wait for the terminal instead, which the kernel checks and stops us
// for in one step; and once the shell has taken it, having it again means
// fg has come.
bool Terminal::Impl::stop_wait() {
  if (!running || (!taken_by_shell && in_foreground(kOut))) return false;
  return wait_for_foreground(kOut);
}

void Terminal::Impl::resume() {
  if (!running) return;
  // After endwin(), or a stop from outside, the shell has had the tty.
  reset_prog_mode();
  if (suspended) pending = enter;
  suspended = false;
  take_size();
  // A shell may have left a scrolling region behind.
  if (auto csr = cap2("csr")) pending += csr(0, layout.rows - 1);
  output->forget();
  full = true;
  draw();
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
