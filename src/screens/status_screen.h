// The radio status screen: everything a status record holds on one screen,
// the groups drawn according to the record's length (5, 8, 26 or 86 bytes),
// and CHECKSTATUS, which fetches a full record, shows it and waits for a key.
#pragma once

#include "common/pstring.h"
#include "screens/desk.h"

namespace rig::screens {

// Draws status (the caller passes g.UPDATE, whose length decides the groups)
// with the last command and its echo in the top-left area. Fetches nothing.
void STATUSUPDATE(render::Ui& ui, const TRXCGLO& g, const STRING86& status);

// CATSEND(command, 86), STATUSUPDATE, PAUSE (the key stays queued and becomes
// the menu's next choice), PRFKEYS.
void CHECKSTATUS(Desk& d, const STRING5& command);

}  // namespace rig::screens
