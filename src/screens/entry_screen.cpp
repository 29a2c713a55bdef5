/*
 * The order of drawing matters: the pointer takes its colour from the prompt written just before
 * it, and the content takes the title's. RFG is set last, so that the entry does not appear in the
 * unit's colour.
 */
#include "screens/entry_screen.h"

#include "render/colours.h"
#include "render/entry_field.h"
#include "render/selection_box.h"
#include "render/work_window.h"

namespace rig::screens {

std::string run_entry_screen(Desk& d, const EntryScreen& s) {
  render::Console& con = d.ui.con;
  render::open_screen(con, s.name);
  render::colours(con, s.title.fg);
  render::box_title(d.ui, s.title.text, s.title.col);
  if (s.content) s.content(d);
  write_text(con, s.prompt, render::kBoxRow);
  render::box_pointer(con, s.pointer_col, s.pointer_count);
  write_text(con, s.unit, render::kBoxRow);
  render::colours(con, render::RFG);
  return render::ENTRYFIELD(d.ui, s.field_col, render::kBoxRow, s.field_width, s.max);
}

}  // namespace rig::screens
