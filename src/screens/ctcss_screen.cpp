#include "screens/ctcss_screen.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "codec/ctcss.h"
#include "codec/number.h"
#include "link/commands.h"
#include "render/colours.h"
#include "render/number_format.h"
#include "render/primitives.h"
#include "render/selection_box.h"
#include "render/tones.h"
#include "render/work_window.h"
#include "screens/entry_screen.h"

namespace rig::screens {

namespace {

constexpr int kFieldCol = 61;
constexpr int kFieldWidth = 5;
constexpr int kUnitCol = 68;  // "Hz."
// Characters taken: up to the unit, so that typing never covers its "H".
// The longest tone of the list, "C250.3", has room for a blank before it.
constexpr std::size_t kEntryMax = kUnitCol - kFieldCol;
constexpr int kUnitEnd = kUnitCol + 3;
// From the field to the box's last interior column.
constexpr std::size_t kAnswerRoom = render::kBoxLastCol - kFieldCol + 1;

// The standard tones down the first three columns in rising order, the
// high-Q ones with their "C" after them, and a note.
constexpr std::array<std::string_view, 12> kToneList = {
    "67.0           123.0          186.2         C77.0",
    "71.9           127.3          192.8         C79.7",
    "77.0           131.8          203.5         C82.5",
    "82.5           136.5          210.7         C85.4",
    "88.5           141.3          218.1         C88.5",
    "94.8           146.2          225.7         C91.5",
    "100.0          151.4          233.6",
    "103.5          156.7          241.8",
    "107.2          162.2          250.3     `C' tones have",
    "110.9          167.9          C67.0       high Q (80)",
    "114.8          173.8          C71.9",
    "118.8          179.9          C74.7",
};

// With the encoder fitted, under the note: the tones that exist only as
// high-Q ones are set without their "C" as well.
struct NoteLine {
  int col, row;
  std::string_view text;
};
constexpr std::array<NoteLine, 2> kNoCNote = {{
    {57, 16, "74.7 79.7 85.4 91.5"},
    {59, 17, "need no `C'"},
}};

void tone_list(Desk& d) {
  for (std::size_t i = 0; i < kToneList.size(); ++i) {
    d.ui.con.go_to(17, 6 + static_cast<int>(i));
    d.ui.con.write(kToneList[i]);
  }
  if (!d.g.station.TONEENC) return;
  for (const NoteLine& n : kNoCNote) {
    d.ui.con.go_to(n.col, n.row);
    d.ui.con.write(n.text);
  }
}

// A tone as the list writes it: "C88.5" for a high-Q tone.
std::string tone_text(const CtcssTone& t) {
  return (t.high_q ? "C" : "") + render::format_real(t.tenths / 10.0, 3, 1);
}

// A value with one decimal, after `prefix`; one too wide for the box
// ("1e20" has 23 digits) in exponent form, so that it never runs over the
// box's frame and the tone list.
std::string value_text(double v, std::string_view prefix = {}) {
  std::string text = std::string(prefix) + render::format_real(v, 3, 1);
  if (text.size() <= kAnswerRoom) return text;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1E", v);
  return std::string(prefix) + buf;
}

// The answer and the tone to set. With the encoder the value shown is the
// one judged: the entry read to a tenth of a hertz, with its "C", or the
// tone it names ("C74.7" for 74.7). Without it the entry's value is shown
// as the run time reads it ("C88.5" is not a number: 0.0).
struct Answer {
  std::string shown;
  std::optional<CtcssTone> tone;
};
Answer answer(const Desk& d, const std::string& entry) {
  if (!d.g.station.TONEENC) return {value_text(text_to_real(entry).value), std::nullopt};
  const ToneEntry e = read_tone_entry(entry);
  if (e.tone) return {tone_text(*e.tone), e.tone};
  if (!e.number) return {value_text(0), std::nullopt};
  return {value_text(e.hz, e.high_q ? "C" : ""), std::nullopt};
}

}  // namespace

void CTCSSTONESET(Desk& d) {
  render::Console& con = d.ui.con;
  static const EntryScreen screen{
      "CTCSS Tones Screen",
      {"CTCSS Tone Frequency", 56, render::RFG},
      tone_list,
      {"Enter CTCSS Tone from table.", 7, render::RFG},
      36,
      18,
      {"Hz.", kUnitCol, render::DFG},
      kFieldCol,
      kFieldWidth,
      kEntryMax,
  };
  const std::string entry = run_entry_screen(d, screen);
  const auto [shown, named] = answer(d, entry);
  // Over the field and the unit: an eight-character entry ran over "Hz.",
  // and a longer value must leave no piece of it.
  render::box_answer(con, shown, kFieldCol, kUnitEnd - kFieldCol);
  // The unit goes back unless the value itself stands there.
  if (static_cast<int>(shown.size()) <= kUnitCol - kFieldCol) {
    render::colours(con, render::DFG);
    con.go_to(kUnitCol, render::kBoxRow);
    con.write("Hz.");
  }

  if (named) {
    link::CATSEND(d.cat, link::set_tone(named->tenths, named->high_q));
  } else if (d.g.station.TONEENC) {
    render::WARBLE(d.ui.sound(), 1000, 800);
  }
  render::PRFKEYS(d.ui.cells);
  render::colours(con, render::DFG);
}

}  // namespace rig::screens
