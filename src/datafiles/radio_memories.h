// The radio's ten memories as the status record read at CAT on holds them,
// and whether that record is verifiably what the radio sent: a backup before
// a load, and memfill --save, are written from nothing less. The record must
// have come back whole (86 bytes) from an exchange with a good echo, with no
// byte more on the line after it, every frequency field in it packed BCD,
// its fixed fields what a CAT-on answer holds (a record that slipped a place
// on the line while its count came out right shows there), and the exchange
// after it must have gone through too: a reply that did not
// end where it should (an echo told twice, bytes too many) spoils that one's
// echo. No second read is made: it would cost a full record's 403 ms on
// every load.
#pragma once

#include <string>

#include "common/pstring.h"
#include "common/trxcglo.h"

namespace rig::datafiles {

// Why the record cannot stand for the radio's state, or "": not the whole 86
// bytes, a status byte without the CAT flag, a channel number past 9, an
// operating frequency of 500 MHz or more, or a frequency field whose bytes
// are not BCD digits.
std::string record_fault(const STRING86& record);

class RadioMemories {
 public:
  // Right after CATSEND(CATON) (or, in the controller, with the menu's CAT
  // on the last exchange made): its outcome, its record and whatever more
  // the radio has sent since.
  void take_cat_on(const TRXCGLO& g);
  // The outcome of the next exchange. Until it is told, the memories are
  // not known.
  void confirm(bool next_exchange_went_through);

  bool known() const { return why_.empty() && confirmed_; }
  bool confirmed() const { return confirmed_; }
  // Why they are not known, as the end of a line ("the radio's answer to CAT
  // on held 68 of 86 bytes"); "" when they are, or only the confirmation is
  // still to come.
  const std::string& why_unknown() const { return why_; }
  const STRING86& record() const { return record_; }

 private:
  STRING86 record_;
  std::string why_ = "the radio has not been asked";
  bool confirmed_ = false;
};

}  // namespace rig::datafiles
