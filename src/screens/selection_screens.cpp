// The tables of the four selection screens: what each shows, which keys it
// takes and what it sends.
#include <string>

#include "link/status_record.h"
#include "render/band_limits.h"
#include "render/colours.h"
#include "render/fields.h"
#include "render/primitives.h"
#include "render/selection_box.h"
#include "render/work_window.h"
#include "screens/selection.h"

namespace rig::screens {

namespace {

using render::DFG;
using render::RFG;

// The code is cast without a check, so the codes in vfomr_screen() must be values of link::Vfo.
link::CatCommand vfo_command(std::uint8_t code) {
  return link::select_vfo(static_cast<link::Vfo>(code));
}
link::CatCommand channel_command(std::uint8_t code) {
  return link::select_channel(code);
}
link::CatCommand mode_command(std::uint8_t code) {
  return link::set_mode(code);
}
link::CatCommand band_mode_command(std::uint8_t code) {
  return link::band_mode(code == link::band::GENERAL);
}

// The current memory parameters from the full record CAT on just read: ten
// rows of channel, frequency, mode and tone (none unless the record is full).
void memory_table(Desk& d) {
  render::Console& con = d.ui.con;
  render::PRMESSAGE(con, "Current Memory Parameters ", 5);
  const Text headings[] = {
      {" Channel", 13, DFG}, {"Frequency", 29, DFG}, {"Mode", 48, DFG}, {"Tone", 62, DFG}};
  for (const Text& h : headings) {
    con.go_to(h.col, 6);
    con.write(h.text);
  }
  render::PRLINES(d.ui.cells, "H", 6, 75, 12, 12, render::SBA, render::DBG, 196);
  render::colours(con, RFG);
  for (int n = 0; n < link::record::kChannels; ++n) {
    con.go_to(12, 8 + n);
    // The zero is fixed text, which suits one-digit channels only: n = 3 writes "Memory 03" on row
    // 11.
    con.write("Memory 0" + std::to_string(n));
  }
  render::PRMEM(con, d.g, link::record::MEM0, link::record::kLength, 8, 27, 49, 59);
}

// The chosen channel's stored frequency in the box, over "Channel".
void show_channel(Desk& d, const Choice& c) {
  render::Console& con = d.ui.con;
  render::colours(con, RFG);
  // Twelve blanks from column 59 reach column 70 and so wipe the word "Channel", which
  // memory_screen() puts at columns 60 to 66, before the frequency is written there.
  render::box_text(con, std::string(12, ' '), 59);
  render::PRFREQ(con, d.g.UPDATE, link::record::mem_block(c.code), 59, render::kBoxRow);
}

void band_limits(Desk& d) {
  render::PRBANDLIMITS(d.ui);
}

}  // namespace

const SelectionScreen& vfomr_screen() {
  // The lambda runs once, on the first call; later calls return the same table. The other three
  // screens are built the same way.
  static const SelectionScreen s = [] {
    SelectionScreen t;
    t.name = "Select VFO/Memory Screen";
    t.title = {"     Selected      ", 57, RFG};
    t.legend = {{"A=VFO A, B=VFO B, M=Memory", 11, RFG}};
    t.prompt = {"Enter A, B, or M.", 11, RFG};
    // The pointer starts one blank after the prompt: 17 characters from column 11 end at 27, so
    // column 29. Column plus count is 54 on all four screens, so change the count with the column
    // when a prompt's length changes.
    t.pointer_col = 29;
    t.pointer_count = 25;
    t.waiting = {{"     ?    ", 60, RFG}};
    t.cursor_col = 65;
    // Each text is ten cells wide, like the waiting text at the same column, so the answer covers
    // the question mark completely.
    t.choices = {{'A', "  VFO  A  ", 0x00}, {'B', "  VFO  B  ", 0x01}, {'M', "  MEMORY  ", 0x02}};
    t.shown_col = 60;
    // Same code as 'A'. The text is empty, so run_selection() writes nothing and the question mark
    // stays in the box.
    t.otherwise = Choice{0, "", 0x00};
    t.command = vfo_command;
    return t;
  }();
  return s;
}

const SelectionScreen& memory_screen() {
  static const SelectionScreen s = [] {
    SelectionScreen t;
    t.name = "Select Memory Screen";
    t.content = memory_table;
    t.title = {"Selected Memory", 58, RFG};
    t.prompt = {"Enter desired memory.", 11, RFG};
    t.pointer_col = 33;
    t.pointer_count = 21;
    t.waiting = {{"Channel", 60, RFG}, {"  ", 69, RFG}};
    t.cursor_col = 71;
    // The digit and the code are the same channel: key '7' carries 7, which show_channel() uses to
    // find the stored block and channel_command() to select it.
    for (int n = 0; n < link::record::kChannels; ++n)
      t.choices.push_back({static_cast<char>('0' + n), "", static_cast<std::uint8_t>(n)});
    // Takes the place of the choices' texts, which is why they are empty and shown_col is not set.
    t.show = show_channel;
    t.command = channel_command;
    t.then = link::select_vfo(link::Vfo::MEMORY);
    return t;
  }();
  return s;
}

const SelectionScreen& mode_screen() {
  static const SelectionScreen s = [] {
    SelectionScreen t;
    t.name = "Select Mode Screen";
    t.title = {"       Mode        ", 56, RFG};
    t.legend = {{"L=LSB, U=USB, C=CW, A=AM, F=FM, K=FSK", 11, RFG}};
    t.prompt = {"Enter L, U, C, A, F, or K.", 11, RFG};
    t.pointer_col = 38;
    t.pointer_count = 16;
    t.waiting = {{"     ?    ", 60, RFG}};
    t.cursor_col = 65;
    t.choices = {
        {'L', " Lower SB ", link::mode::LSB}, {'U', " Upper SB ", link::mode::USB},
        {'C', "    CW    ", link::mode::CW},  {'A', "    AM    ", link::mode::AM},
        {'F', "    FM    ", link::mode::FM},  {'K', "    FSK   ", link::mode::FSK},
    };
    t.shown_col = 60;
    t.command = mode_command;
    return t;
  }();
  return s;
}

const SelectionScreen& band_mode_screen() {
  static const SelectionScreen s = [] {
    SelectionScreen t;
    t.name = "Ham/General Coverage Screen";
    t.content = band_limits;
    t.title = {"     Band Mode     ", 56, RFG};
    // The line is cut into four texts for its two colours, so the columns must join up: 14
    // characters from column 12 end at 25, and "G" follows at 26.
    t.legend = {{"H", 11, RFG},
                {" = Ham Bands, ", 12, DFG},
                {"G", 26, RFG},
                {" = General Coverage", 27, DFG}};
    t.prompt = {"Enter H or G.", 11, DFG};
    t.pointer_col = 25;
    t.pointer_count = 29;
    t.waiting = {{"       ?        ", 58, RFG}};
    t.cursor_col = 65;
    // Sixteen cells wide here, to cover the wider waiting text from column 58.
    t.choices = {{'H', "   Ham Bands    ", link::band::HAM},
                 {'G', "  Gen Coverage  ", link::band::GENERAL}};
    t.shown_col = 58;
    t.command = band_mode_command;
    return t;
  }();
  return s;
}

void VFOMRSELECT(Desk& d) {
  run_selection(d, vfomr_screen());
}
void MEMSELECT(Desk& d) {
  run_selection(d, memory_screen());
}
void MODESELECT(Desk& d) {
  run_selection(d, mode_screen());
}
void HGSELECT(Desk& d) {
  run_selection(d, band_mode_screen());
}

}  // namespace rig::screens
