// The VFO data file browser: the file's records read into MEMARRAY, shown
// ten to a page in the browser window (screen columns 5-79, rows 12-22) with
// a highlight bar; Enter tunes the radio to the record under the bar
// (SETVFO), End leaves. Paging wraps over all ten pages.
#pragma once

#include <string>
#include <string_view>

#include "common/trxcglo.h"
#include "render/console.h"
#include "screens/datafile_context.h"
#include "screens/desk.h"

namespace rig::screens {

void LOADVFO(Desk& d, const DataFileContext& ctx, std::string_view file_name);

// The browser window, where record lines and the cursor are placed.
void browser_window(render::Console& con);

// PAGER: the browser window cleared in PFG on DBG, the ten lines of the
// page, the bar (BFG on BBG) on line barpos; PFG on DBG and the cursor at
// (1, barpos) after.
void PAGER(Desk& d, int page, int barpos);

// PRDFPAGE in the current colours: with record_no 0 the first count lines of
// the page; else entry record_no alone, on its line of the page.
void PRDFPAGE(Desk& d, int page, int record_no, int count);

// The text PRDFPAGE writes after a record's number: blanks, the shown
// frequency, the offset sign, the mode text and the description, at most 70
// characters. An entry whose text would be 33 characters or fewer (an empty
// one) shows its number alone.
std::string record_line_text(std::string_view entry);

// "LSB", "USB", "CW ", "AM ", "FSK", "FM "; "" for any other letter.
std::string_view record_mode_text(char letter);

}  // namespace rig::screens
