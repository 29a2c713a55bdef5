// The selection box of the operator screens and what stands around it, in
// work-window coordinates: the box title on row 1, the prompt's pointer on
// row 3 ending at column 55 beside the box, texts inside the box (row 3,
// columns 57-73) and the alarm that fills the box's interior.
#pragma once

#include <string_view>

#include "codec/bandplan.h"
#include "render/console.h"
#include "render/ui.h"

namespace rig::render {

constexpr int kBoxRow = 3;        // the box's interior row in the work window
constexpr int kBoxFirstCol = 57;  // ... its first and last columns there
constexpr int kBoxLastCol = 73;
constexpr int kPointerEndCol = 55;  // the pointer's arrow, next to the box
constexpr int kAlarmCol = 58;       // the interior in screen coordinates
constexpr int kAlarmRow = 8;

// The box title at (col, 1) in the current colours, then PRBOX.
void box_title(Ui& ui, std::string_view title, int col);

// The selection pointer on row 3 in the current colours: code 198, code 205
// `count` times, code 16. From `first_col`; the tables choose both so that
// the arrow stands at column 55.
void box_pointer(Console& con, int first_col, int count);

// Text at (col, 3), in the current colours.
void box_text(Console& con, std::string_view text, int col);

// An answer at (col, 3) in the current colours, over `cells` cells from col
// blanked first, so that nothing of a longer entry typed there is left.
void box_answer(Console& con, std::string_view text, int col, int cells);

// A 17-character alarm text over the box's interior: blinking white on red,
// the 1000/800 Hz warble, 1500 ms, then the cells blanked (ERRORALARM's
// positioned form). Leaves DFG on DBG.
void box_alarm(Ui& ui, std::string_view text);

// The frequency alarm of CHECKFREQ shown in the box: " Frequency error "
// over its interior (box_alarm).
class BoxFrequencyAlarm final : public FrequencyAlarm {
 public:
  explicit BoxFrequencyAlarm(Ui& ui) : ui_(ui) {}
  void frequency_error() override;

 private:
  Ui& ui_;
};

}  // namespace rig::render
