// The command error screen of the full-screen program: shown by CATSEND when
// an exchange fails. The alarm and the two hex dumps (what was sent, what came
// back) are drawn before the ring is flushed; the key wait comes after it, so
// that nothing the radio still sends while the operator looks is kept. The
// clock stands still throughout (CATSEND holds CLOCKFLAG until both are done).
//
// F10 (or its plain key D) on the screen leaves the program: the key is
// taken and LeaveRequested thrown out of the exchange, for the program to
// shut down; any other key stays queued as before.
#pragma once

#include <string>

#include "link/exchange.h"
#include "render/ui.h"

namespace rig::screens {

// Thrown by the error screen when the operator leaves from it. Not a
// std::exception, so that nothing on the way mistakes it for a failure.
struct LeaveRequested {};

class CommandErrorScreen final : public link::ExchangeReporter {
 public:
  explicit CommandErrorScreen(render::Ui& ui) : ui_(ui) {}

  // Work window: "  Command error  " on row 7 (ERRORALARM, centred form), the
  // 3000/2400 Hz warble, "Inst:" and "Echo:" at column 31 of rows 9 and 10
  // with the bytes from column 38; when fewer bytes came than were read, a
  // line on row 12 that says so ("No answer from radio", ...); for no answer
  // at all, the port on row 14 and what to check on rows 15 and 16; for
  // every failure, unless shutting down, the key line on row 17 ("F10 leaves
  // rigdesk, any other key goes on.").
  void exchange_failed(const TRXCGLO& g, const link::ExchangeFailure& f) override;
  // PAUSE (the key stays queued; none in a shutdown after a stop request),
  // then the work window cleared and the legend redrawn. F10 or D waiting
  // then is taken, and LeaveRequested thrown.
  void after_flush() override;

  // The port as the screen names it ("/dev/ttyUSB0").
  void set_port(std::string port) { port_ = std::move(port); }
  // Once silenced, failures are counted but not shown (the shutdown of an
  // operator who has left already).
  void silence() { silent_ = true; }

  // How many failures it has shown, for the caller's own report.
  int shown() const { return shown_; }

 private:
  render::Ui& ui_;
  std::string port_;
  bool silent_ = false;
  int shown_ = 0;
};

}  // namespace rig::screens
