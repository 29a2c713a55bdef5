/*
 * Prints both kinds of frame through one loop, dump, which calls WRITEHEX for each byte.
 */
#include "render/hex_dump.h"

#include <vector>

#include "codec/freq_forms.h"
#include "render/colours.h"

namespace rig::render {

void WRITEHEX(Console& con, std::uint8_t value) {
  con.write(hex_pair(value));
}

namespace {
// A template, so that the vector and the fixed array share the loop. An empty frame prints nothing
// but still sets the colours and moves the cursor.
template <class Bytes>
void dump(Console& con, const Bytes& bytes, int col, int row) {
  con.text_color(SFG);
  con.text_background(DBG);
  con.go_to(col, row);
  for (std::uint8_t b : bytes) {
    WRITEHEX(con, b);
    con.write(' ');
  }
}
}  // namespace

void WHATWASTHAT(Console& con, const STRING5& frame, int col, int row) {
  std::vector<std::uint8_t> bytes(frame.view().begin(), frame.view().end());
  dump(con, bytes, col, row);
}

void WHATWASTHAT(Console& con, const std::array<std::uint8_t, 5>& frame, int col, int row) {
  dump(con, frame, col, row);
}

}  // namespace rig::render
