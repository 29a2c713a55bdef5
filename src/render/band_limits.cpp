/*
 * Paints a fixed table on the console: the headings, then a rule written straight into cells, then
 * one pass over kRows that places two ready-made strings per row. The limits are text only, so
 * changing one means editing its string and keeping its width.
 */
#include "render/band_limits.h"

#include <string_view>

#include "render/colours.h"
#include "render/primitives.h"

namespace rig::render {

namespace {
// The row and columns are window-relative, as go_to takes them. go_to ignores a position outside
// the window, and the text would then land wherever the cursor stood.
struct BandRow {
  int row;
  int legal_col;
  std::string_view legal;
  // Moves left as the lower limit gets wider: 52 for "3.5", 51 for "14.0", 50 for "144.0", which
  // keeps the decimal point in column 53.
  int tx_col;
  std::string_view tx;
};

// Columns differ so that band names and dashes line up.
constexpr BandRow kRows[] = {
    {7, 10, "160 Meters      1.800 -   2.000 MHz.", 52, "1.5 -   1.99999 MHz."},
    {8, 11, "80 Meters      3.500 -   4.000 MHz.", 52, "3.5 -   3.99999 MHz."},
    {9, 11, "40 Meters      7.000 -   7.300 MHz.", 52, "7.0 -   7.49999 MHz."},
    {10, 11, "30 Meters     10.000 -  10.150 MHz.", 51, "10.0 -  10.49999 MHz."},
    {11, 11, "20 Meters     14.000 -  14.350 MHz.", 51, "14.0 -  14.49999 MHz."},
    {12, 11, "17 Meters     18.068 -  18.168 MHz.", 51, "18.0 -  18.49999 MHz."},
    {13, 11, "15 Meters     21.000 -  21.450 MHz.", 51, "21.0 -  21.49999 MHz."},
    {14, 11, "12 Meters     24.890 -  24.990 MHz.", 51, "24.0 -  24.99999 MHz."},
    {15, 11, "10 Meters     28.000 -  29.700 MHz.", 51, "28.0 -  29.99999 MHz."},
    {16, 11, " 6 Meters     50.000 -  54.000 MHz.", 51, "50.0 -  53.99999 MHz."},
    {17, 11, " 2 Meters    144.000 - 148.000 MHz.", 50, "144.0 - 147.99999 MHz."},
    {18, 11, "70 Cm.       420.000 - 450.000 MHz.", 50, "430.0 - 439.99999 MHz."},
};
}  // namespace

void PRBANDLIMITS(Ui& ui) {
  Console& con = ui.con;
  con.go_to(14, 5);
  con.write("Band");
  con.go_to(27, 5);
  con.write("Legal Band Limits");
  con.go_to(50, 5);
  con.write("Transmitter Band Limits");
  PRLINES(ui.cells, "H", 6, 75, 11, 0, SBA, DBG, 196);
  con.text_color(RFG);
  con.text_background(DBG);
  for (const BandRow& r : kRows) {
    con.go_to(r.legal_col, r.row);
    con.write(r.legal);
    con.go_to(r.tx_col, r.row);
    con.write(r.tx);
  }
}

}  // namespace rig::render
