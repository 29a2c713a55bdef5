// The full-screen program as one object: the state block, the console, the
// clock, the CAT link through a line slot, the command error screen and the
// screens of the menu, given the devices it runs on (a terminal and a tty in
// the program; a cell screen, a key queue and a simulator on virtual time in
// tests). run() is the main sequence: start-up, the menu loop, shutdown.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "clock/clock.h"
#include "clock/time_of_day.h"
#include "common/trxcglo.h"
#include "controller/line_slot.h"
#include "controller/options.h"
#include "controller/port_opener.h"
#include "controller/watched_keyboard.h"
#include "link/exchange.h"
#include "link/serial_driver.h"
#include "platform/keyboard.h"
#include "platform/scheduler.h"
#include "platform/screen.h"
#include "platform/speaker.h"
#include "platform/trace_line.h"
#include "render/console.h"
#include "render/direct_write.h"
#include "render/ui.h"
#include "rigctl/server.h"
#include "screens/command_error.h"
#include "screens/datafile_context.h"
#include "screens/desk.h"
#include "screens/main_menu.h"

namespace rig::controller {

// What the program runs on; all of it outlives the RigDesk.
struct Devices {
  platform::Scheduler& sched;
  platform::Screen& screen;
  platform::Keyboard& keys;
  platform::Speaker& speaker;
  clock::TimeOfDay& time_of_day;
  // Where the data-file screens look for files and write backups; by default
  // only the current directory, and no backup can be written (so no load).
  screens::DataFileContext data_files{};
  // The lines --ptt keys with when they are not the CAT port's own: a
  // second serial port, or the built-in simulator's PTT input.
  platform::ModemLines* ptt_lines = nullptr;
};

// What the rig-control server changes on the screen: the CAT state and the
// quick status's transmit mark, by direct writes.
class DeskDisplay final : public screens::RemoteDisplay {
 public:
  explicit DeskDisplay(render::CellWriter& cells) : cells_(cells) {}
  void cat_shown(bool on) override;
  void transmit_shown(bool keyed) override;

 private:
  render::CellWriter& cells_;
};

class RigDesk {
 public:
  // trace, when given, receives every byte on the line (--trace).
  RigDesk(const Options& options, Devices devices, PortOpener& opener, std::FILE* trace = nullptr);
  ~RigDesk();
  RigDesk(const RigDesk&) = delete;
  RigDesk& operator=(const RigDesk&) = delete;

  // The main sequence on the line already opened (the program opens it before
  // it takes the screen over, so that a failure can be said plainly). Returns
  // the exit code: 0; 74 when F10 left while the port was lost; 76 when the
  // radio never answered in the whole run; 130 when a
  // stop was asked for (SIGINT, SIGTERM, SIGHUP), which lets the exchange in
  // hand finish and still ends through DOQUIT, with no wait for a key there;
  // a further request leaves at once. Other exceptions pass through; the
  // clock's tick is removed on every way out.
  int run(std::unique_ptr<platform::SerialLine> line);

  // The start-up steps and the shutdown, as run() calls them.
  void SETUPFT767();
  void DOQUIT();
  // The port as the closing line names it.
  std::string closing_port_name() const;

  // The rig-control server that --listen asked for (none without it); the
  // program connects its listener to it.
  rigctl::Server* rigctl_server() { return server_.get(); }

  TRXCGLO& globals() { return g_; }
  screens::ScreenSet& screens() { return screens_; }
  const screens::CommandErrorScreen& error_screen() const { return errors_; }
  bool port_open() const { return open_port_.has_value(); }
  // The trace's last line ended and flushed; the first write that failed.
  std::error_code trace_error() { return trace_ ? trace_->finish() : std::error_code(); }
  // Times the port was lost and opened again.
  int reopened() const { return reopened_; }
  // The shutdown's CAT off was sent and never confirmed by the radio (or cut
  // short): the radio may still be in CAT mode.
  // A port lost with CAT on (or mid-exchange) and never back counts too:
  // nothing could turn it off.
  bool cat_off_unconfirmed() const {
    return cat_off_unconfirmed_ || (!open_port_ && cat_on_when_lost_);
  }

 private:
  void attach(std::unique_ptr<platform::SerialLine> line);
  void drop_line();
  // The port went away: say so and wait for it (or for F10).
  void port_lost(const std::string& why);
  void show_port_lost(const std::string& why);
  bool last_was_answered_cat_off() const;
  void main_loop();
  std::unique_ptr<rigctl::Server> make_server();

  Options opts_;
  Devices dev_;
  PortOpener& opener_;
  TRXCGLO g_;
  LineSlot slot_;
  WatchedKeyboard keys_;
  render::Console con_;
  render::ScreenCellWriter cells_;
  render::Ui ui_;
  screens::CommandErrorScreen errors_;
  std::unique_ptr<platform::TraceLine> trace_;
  link::CatLink cat_;
  screens::Desk desk_;
  DeskDisplay display_;
  std::unique_ptr<rigctl::Server> server_;
  screens::ScreenSet screens_;
  std::optional<link::OpenPort> open_port_;
  clock::Clock clock_;
  int reopened_ = 0;
  bool left_port_lost_ = false;
  bool cat_off_unconfirmed_ = false;
  bool cat_on_when_lost_ = false;
};

// The time between two tries to open a lost port.
constexpr platform::Duration kReopenInterval = platform::ms(1000);

}  // namespace rig::controller
