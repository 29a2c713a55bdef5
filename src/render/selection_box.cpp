/*
 * Draws the selection box's surroundings through both coordinate systems: console texts need the
 * work window selected, while PRBOX and the alarm use screen cells, where window row 3 is row 8.
 */
#include "render/selection_box.h"

#include <string>

#include "common/messages.h"
#include "render/primitives.h"

namespace rig::render {

void box_title(Ui& ui, std::string_view title, int col) {
  ui.con.go_to(col, 1);
  ui.con.write(title);
  PRBOX(ui.cells);
}

// The arrow lands at first_col + count + 1, so 10 bars from column 44 end at 55. count must not be
// negative.
void box_pointer(Console& con, int first_col, int count) {
  con.go_to(first_col, kBoxRow);
  con.write(static_cast<char>(198) +
            std::string(static_cast<std::size_t>(count), static_cast<char>(205)) +
            static_cast<char>(16));
}

void box_text(Console& con, std::string_view text, int col) {
  con.go_to(col, kBoxRow);
  con.write(text);
}

// A negative cells blanks nothing; text longer than cells is still written whole.
void box_answer(Console& con, std::string_view text, int col, int cells) {
  box_text(con, std::string(static_cast<std::size_t>(cells > 0 ? cells : 0), ' '), col);
  box_text(con, text, col);
}

void box_alarm(Ui& ui, std::string_view text) {
  ERRORALARM(ui, text, kAlarmCol, kAlarmRow);
}

void BoxFrequencyAlarm::frequency_error() {
  box_alarm(ui_, msg::FREQERR);
}

}  // namespace rig::render
