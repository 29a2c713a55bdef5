// The command error screen of the full-screen program: shown by CATSEND when
// an exchange fails. The alarm and the two hex dumps (what was sent, what came
// back) are drawn before the ring is flushed; the key wait comes after it, so
// that nothing the radio still sends while the operator looks is kept. The
// clock stands still throughout (CATSEND holds CLOCKFLAG until both are done).
#pragma once

#include "link/exchange.h"
#include "render/ui.h"

namespace rig::screens {

class CommandErrorScreen final : public link::ExchangeReporter {
 public:
  explicit CommandErrorScreen(render::Ui& ui) : ui_(ui) {}

  // Work window: "  Command error  " on row 7 (ERRORALARM, centred form), the
  // 3000/2400 Hz warble, "Inst:" and "Echo:" at column 31 of rows 9 and 10
  // with the bytes from column 38; when fewer bytes came than were read, a
  // line on row 12 that says so ("No answer from radio", ...).
  void exchange_failed(const TRXCGLO& g, const link::ExchangeFailure& f) override;
  // PAUSE (the key stays queued; none in a shutdown after a stop request),
  // then the work window cleared and the legend redrawn.
  void after_flush() override;

  // How many failures it has shown, for the caller's own report.
  int shown() const { return shown_; }

 private:
  render::Ui& ui_;
  int shown_ = 0;
};

}  // namespace rig::screens
