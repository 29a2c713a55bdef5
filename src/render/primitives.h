// The drawing and alarm primitives every screen uses: the double-line frame
// and its rules, the selection box, the function-key legend, centred messages
// and the error alarm. Frame, rules, box and legend are direct cell writes in
// absolute coordinates; messages and the centred alarm are console writes in
// the current window.
#pragma once

#include <string_view>

#include "render/console.h"
#include "render/direct_write.h"
#include "render/ui.h"

namespace rig::render {

// Double-line frame in SBA: corners at the four given corners, code 186 down
// both sides between them, code 205 along top and bottom between them (none
// when the columns are adjacent). The program draws PRFRAME(1, 80, 1, 24).
void PRFRAME(CellWriter& cells, int left_col, int right_col, int top_row, int bottom_row);

// Character ch in attribute fg: dir "H" at columns x-x1 of row y, dir "V" at
// rows y-y1 of column x. Any other dir (lower case included) and an empty
// range draw nothing. bg does not enter the attribute.
void PRLINES(CellWriter& cells, std::string_view dir, int x, int x1, int y, int y1, int fg, int bg,
             int ch);

// The rule of row 5: 204, 205 at columns 2-79, 185; in SBA.
void PRRULE(CellWriter& cells);

// The selection box at columns 57-75, rows 7-9, in SBA; its interior (row 8,
// columns 58-74) is not touched.
void PRBOX(CellWriter& cells);

// The ten function-key labels of row 25 in FKA; the cells between the labels
// are not written.
void PRFKEYS(CellWriter& cells);

// message (cut to 86 characters) in DFG on DBG, centred on an 80-column line:
// from column 41 - length / 2, on that row of the current window. Leaves DFG on DBG.
void PRMESSAGE(Console& con, std::string_view message, int row);

// The error alarm. col not 0, the positioned form: message at (col, row) of
// the screen in blinking white on red, the 1000/800 Hz warble, 1500 ms more,
// then 17 blanked cells (attribute 0). col 0, the centred form: the current
// window cleared in DFG on DBG and message in EFG on EBG at column
// 41 - length / 2, on that row of the window; no tone and no wait. Both leave
// DFG on DBG.
void ERRORALARM(Ui& ui, std::string_view message, int col, int row);

}  // namespace rig::render
