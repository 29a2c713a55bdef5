/*
 * Runs a selection screen from its table: draws it, reads keys until choose() or the table's
 * fallback gives a choice, shows the answer, then sends the command made from that choice's code.
 * The table must have command set, as it is called without a test, while content, show, otherwise
 * and then may be left empty.
 */
#include "screens/selection.h"

#include "render/colours.h"
#include "render/selection_box.h"
#include "render/work_window.h"

namespace rig::screens {

const Choice* choose(const SelectionScreen& s, const render::Key& key) {
  const char c = key.upper();
  if (c == 0) return nullptr;
  for (const Choice& choice : s.choices)
    if (choice.key == c) return &choice;
  return nullptr;
}

void run_selection(Desk& d, const SelectionScreen& s) {
  render::Console& con = d.ui.con;
  render::open_screen(con, s.name);
  if (s.content) s.content(d);

  render::colours(con, s.title.fg);
  render::box_title(d.ui, s.title.text, s.title.col);
  for (const Text& t : s.legend) write_text(con, t, 1);
  write_text(con, s.prompt, render::kBoxRow);
  render::box_pointer(con, s.pointer_col, s.pointer_count);
  for (const Text& t : s.waiting) write_text(con, t, render::kBoxRow);
  con.go_to(s.cursor_col, render::kBoxRow);

  const Choice* picked = nullptr;
  do {
    picked = choose(s, render::READKEY(d.ui));
    // With a fallback the loop ends on the first key; without one, a key that is no choice is
    // dropped and the next is read.
    if (!picked && s.otherwise) picked = &*s.otherwise;
  } while (!picked);

  if (s.show) {
    s.show(d, *picked);
  } else if (!picked->shown.empty()) {
    render::colours(con, render::RFG);
    render::box_text(con, picked->shown, s.shown_col);
  }

  render::colours(con, render::DFG);
  link::CATSEND(d.cat, s.command(picked->code));
  if (s.then) link::CATSEND(d.cat, *s.then);
}

}  // namespace rig::screens
