#include "render/hex_dump.h"

#include <vector>

#include "codec/freq_forms.h"
#include "render/colours.h"

namespace rig::render {

void WRITEHEX(Console& con, std::uint8_t HI) {
  con.write(hex_pair(HI));
}

namespace {
template <class Bytes>
void dump(Console& con, const Bytes& bytes, int COL, int ROW) {
  con.text_color(SFG);
  con.text_background(DBG);
  con.go_to(COL, ROW);
  for (std::uint8_t b : bytes) {
    WRITEHEX(con, b);
    con.write(' ');
  }
}
}  // namespace

void WHATWASTHAT(Console& con, const STRING5& PARAM, int COL, int ROW) {
  std::vector<std::uint8_t> bytes(PARAM.view().begin(), PARAM.view().end());
  dump(con, bytes, COL, ROW);
}

void WHATWASTHAT(Console& con, const std::array<std::uint8_t, 5>& PARAM, int COL, int ROW) {
  dump(con, PARAM, COL, ROW);
}

}  // namespace rig::render
