#include "controller/rigdesk_app.h"

#include <optional>
#include <string_view>

#include "clock/zone.h"
#include "common/cat_frames.h"
#include "platform/exit_codes.h"
#include "platform/keyboard.h"
#include "platform/printable.h"
#include "platform/tty_line.h"
#include "render/colours.h"
#include "render/keys.h"
#include "render/primitives.h"
#include "render/tones.h"
#include "screens/cat_state.h"
#include "screens/datafile_screens.h"
#include "screens/main_frame.h"
#include "screens/quick_status.h"

namespace rig::controller {

namespace {

platform::SerialLine& line_for(LineSlot& slot, std::unique_ptr<platform::TraceLine>& trace) {
  if (trace) return *trace;
  return slot;
}

// The shutdown's CAT off reports nothing while it is tried again: its last
// failure is kept, to be shown once, when no try went through.
class HeldFailure final : public link::ExchangeReporter {
 public:
  void exchange_failed(const TRXCGLO& /*g*/, const link::ExchangeFailure& f) override { last = f; }
  std::optional<link::ExchangeFailure> last;
};

constexpr int kWorkWidth = 78;
// The widest text PRMESSAGE centres inside the work window.
constexpr std::size_t kLineWidth = 76;

}  // namespace

RigDesk::RigDesk(const Options& options, Devices devices, PortOpener& opener, std::FILE* trace)
    : opts_(options),
      dev_(devices),
      opener_(opener),
      keys_(devices.keys, slot_),
      con_(devices.screen),
      cells_(devices.screen),
      ui_{con_, cells_, devices.speaker, keys_, devices.sched},
      errors_(ui_),
      trace_(trace ? std::make_unique<platform::TraceLine>(slot_, devices.sched, trace) : nullptr),
      cat_{link::Port{g_, line_for(slot_, trace_), devices.sched}, errors_},
      desk_{g_, ui_, cat_},
      display_(cells_),
      server_(make_server()),
      screens_(screens::ScreenSet::standard()),
      clock_(g_, cells_, devices.time_of_day) {
  desk_.remote = server_.get();
  desk_.wait_for_port = [this](const std::string& why) {
    port_lost(why);
    return !g_.QUITFLAG;
  };
  screens::add_datafile_screens(screens_, devices.data_files);
  errors_.set_port(opener_.device());
}

void DeskDisplay::cat_shown(bool on) {
  screens::show_cat_state(cells_, on);
}

void DeskDisplay::transmit_shown(bool keyed) {
  screens::show_remote_transmit(cells_, keyed);
}

std::unique_ptr<rigctl::Server> RigDesk::make_server() {
  if (!opts_.listen) return nullptr;
  std::optional<rigctl::PttSetup> ptt;
  if (opts_.ptt) {
    ptt.emplace();
    if (platform::ModemLines* own = dev_.ptt_lines)
      ptt->lines = [own] { return own; };
    else
      // The CAT port as it is now: a port that came back is a new device.
      ptt->lines = [this] { return slot_.modem_lines(); };
    ptt->line = opts_.ptt->line;
    ptt->limit = platform::ms(1000LL * opts_.tx_limit);
  }
  return std::make_unique<rigctl::Server>(g_, dev_.sched, cat_.port, display_, std::move(ptt));
}

RigDesk::~RigDesk() {
  clock_.RESTOREOLDTIMER();
  open_port_.reset();
}

void RigDesk::attach(std::unique_ptr<platform::SerialLine> line) {
  slot_.attach(std::move(line));
  link::FLUSHBUFFER(g_);
  open_port_.emplace(cat_.port);
}

void RigDesk::drop_line() {
  // No transmitter is left keyed by a program that cannot reach its radio.
  if (server_) server_->release_transmitter();
  open_port_.reset();
  slot_.attach(nullptr);
}

void RigDesk::SETUPFT767() {
  select_port(g_, COM1);
  con_.clear();
  if (opts_.com2) select_port(g_, COM2);
  if (opts_.daylight) g_.TZ = clock::kDosDaylightLabel;
  // A zone named on the command line keeps its name.
  if (opts_.tz_label) g_.TZ = clock_label(*opts_.tz_label);
  // Unless the command line fixes the hours to UTC (--utc-offset, or /d),
  // the clock takes them from the system's zone, and its label too unless
  // --tz-label names one.
  if (const auto hours = clock::fixed_zone_hours(opts_.utc_offset, opts_.daylight))
    g_.TIMEZONE = static_cast<std::int16_t>(*hours);
  else
    clock_.follow_zone(opts_.tz_label.has_value());
  // A monochrome display stands for the old monochrome adapter.
  g_.SCREENSEG = opts_.no_color ? 0xB000 : 0xB800;
  clock_.INITCLOCK(dev_.sched);
  screens::MAINFRAME(ui_);
  // SETUPSERIALPORT: the ring goes live on the line opened before start-up.
  if (!slot_.empty()) open_port_.emplace(cat_.port);
  try {
    screens::TURNCATON(desk_);
    link::CATSEND(cat_, link::cmd::ACLR);
  } catch (const link::PortLost& e) {
    port_lost(e.what());
  }
}

void RigDesk::main_loop() {
  do {
    try {
      screens::MAINMENU(desk_, screens_);
    } catch (const link::PortLost& e) {
      port_lost(e.what());
    }
  } while (!g_.QUITFLAG);
}

int RigDesk::run(std::unique_ptr<platform::SerialLine> line) {
  slot_.attach(std::move(line));
  bool interrupted = false;
  try {
    con_.window(1, 1, 80, 25);
    con_.clear();
    ZEROVARIABLES(g_);
    // Every byte of the table blank: each entry reads as 32 blanks, the
    // length byte being a blank too.
    for (auto& entry : g_.MEMARRAY) {
      entry.assign(std::string(PString<70>::kMax, ' '));
      entry.set_length(static_cast<std::size_t>(' '));
    }
    g_.QUITFLAG = false;
    SETUPFT767();
    main_loop();
  } catch (const platform::StopRequested&) {
    // The exchange in hand has finished (CATSEND defers the stop), so the
    // line is in step for the shutdown's CAT off.
    interrupted = true;
    dev_.sched.begin_shutdown();
  } catch (const screens::LeaveRequested&) {
    // F10 on the command error screen: CAT off is still tried, but a radio
    // that does not answer it shows no further error screen.
    errors_.silence();
  }
  try {
    DOQUIT();
  } catch (const platform::StopRequested&) {
    // A further request while shutting down: leave at once.
    interrupted = true;
    clock_.RESTOREOLDTIMER();
  }
  drop_line();
  // A stop asked for during the last exchange of an F10 shutdown let it end.
  if (interrupted || dev_.sched.stop_requested()) return exitcode::INTERRUPTED;
  if (left_port_lost_) return exitcode::PORT_LOST;
  // Every reply goes into UPDATE, which start-up emptied: still empty, the
  // radio never answered (wrong port, radio off, no cable). A CAT off the
  // radio never confirmed may leave it in CAT mode: no success either.
  return g_.UPDATE.length() == 0 || cat_off_unconfirmed_ ? exitcode::EXCHANGE_FAILED : exitcode::OK;
}

void RigDesk::DOQUIT() {
  con_.window(2, 6, 79, 23);
  con_.clear();
  con_.text_color(render::DFG);
  con_.text_background(render::DBG);
  render::PRMESSAGE(con_, "Restoring the normal timer interrupt.", 8);
  clock_.RESTOREOLDTIMER();
  if (server_) server_->shut_down();
  bool closed = false;
  if (open_port_) {
    // Until the radio confirms it, CAT may still be on; a failed CAT off is
    // tried again once the line is quiet.
    cat_off_unconfirmed_ = true;
    try {
      // Tried again first, once the line is quiet, and only then said: the
      // error screen's wait for a key would stand between a spoilt CAT off
      // and its retry.
      HeldFailure held;
      link::CatLink shutdown{cat_.port, held, cat_.leave_clock_flag};
      cat_off_unconfirmed_ = !link::final_cat_off(shutdown);
      cat_.last_failure = shutdown.last_failure;
      screens::show_cat_state(ui_.cells, false);
      closed = true;
      if (cat_off_unconfirmed_ && held.last) {
        try {
          errors_.exchange_failed(g_, *held.last);
          errors_.after_flush();
        } catch (const screens::LeaveRequested&) {
          // F10 on it: leaving is what comes next anyway.
        }
      }
    } catch (const link::PortLost&) {
      cat_off_unconfirmed_ = false;
      cat_on_when_lost_ = !last_was_answered_cat_off();
      drop_line();
    }
  }
  con_.go_to(30, 9);
  render::PEEP(ui_.sound(), 1500);
  // Only a port that took the CAT-off command is reported closed.
  const std::string text = "Port " + closing_port_name() + (closed ? ": closed OK." : ": lost.");
  const auto width = static_cast<std::size_t>(kWorkWidth);
  if (text.size() <= width - 29) {
    con_.write(text);
  } else if (text.size() <= width) {
    render::PRMESSAGE(con_, text, 9);
  } else {
    // A long device name keeps its end, where USB names tell ports apart.
    render::PRMESSAGE(con_, "Port ..." + text.substr(text.size() - (width - 8)), 9);
  }
  dev_.sched.pause(platform::ms(800));
  con_.window(1, 1, 80, 25);
  con_.clear();
}

// Only a CAT off the radio answered leaves it out of CAT mode.
bool RigDesk::last_was_answered_cat_off() const {
  return g_.INST == link::cmd::CATOFF.frame && g_.LASTOK;
}

std::string RigDesk::closing_port_name() const {
  // COM1 and COM2 by their DOS names; a device named on the command line,
  // or the simulator's pseudo-terminal, by its own.
  if (opts_.simulate) return platform::printable(opener_.device()) + " (simulator)";
  if (!opts_.port.empty()) return platform::printable(opener_.device());
  return "COM" + std::to_string(g_.COMPORT);
}

void RigDesk::show_port_lost(const std::string& why) {
  con_.window(2, 6, 79, 23);
  // Each message on a row of its own, and each row within the window: a
  // by-id path (60 to 85 characters) is shortened in its middle, where its
  // start and its end still tell which adapter it is.
  const std::string device = platform::printable_cells(opener_.device());
  const std::string one_line =
      "Serial port " + device + " lost: waiting for it to come back. F10 leaves.";
  if (one_line.size() <= kLineWidth) {
    render::ERRORALARM(ui_, one_line, 0, 7);
  } else {
    const std::string frame = "Serial port  lost.";
    render::ERRORALARM(
        ui_,
        "Serial port " + platform::shorten_middle(device, kLineWidth - frame.size()) + " lost.", 0,
        7);
    render::PRMESSAGE(con_, "Waiting for it to come back. F10 leaves.", 9);
  }
  if (!why.empty())
    render::PRMESSAGE(
        con_, "(" + platform::shorten_middle(platform::printable_cells(why), kLineWidth - 2) + ")",
        11);
  render::WARBLE(ui_.sound(), 1000, 800);
}

void RigDesk::port_lost(const std::string& why) {
  // The exchange the port went away in may have turned CAT on.
  cat_on_when_lost_ = !last_was_answered_cat_off();
  drop_line();
  show_port_lost(why);
  for (;;) {
    if (dev_.sched.wait_until([this] { return dev_.keys.key_waiting(); }, kReopenInterval)) {
      bool fk = false;
      std::uint8_t key = 0;
      render::INKEY(ui_, fk, key);
      // F10 arrives as NUL and then its scan code, "D".
      if (key == platform::scan::F10) {
        g_.QUITFLAG = true;
        left_port_lost_ = true;
        return;
      }
      continue;
    }
    std::unique_ptr<platform::SerialLine> line;
    try {
      line = opener_.open();
    } catch (const platform::PortError&) {
      continue;
    }
    attach(std::move(line));
    ++reopened_;
    con_.window(2, 6, 79, 23);
    con_.text_color(render::DFG);
    con_.text_background(render::DBG);
    con_.clear();
    try {
      screens::TURNCATON(desk_);
      return;
    } catch (const link::PortLost& e) {
      drop_line();
      show_port_lost(e.what());
    }
  }
}

}  // namespace rig::controller
