#include "screens/ctcss_screen.h"

#include <array>
#include <cstdio>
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
constexpr std::size_t kEntryMax = 8;
constexpr int kUnitCol = 68;  // "Hz.", which an eight-character entry reaches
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

void tone_list(Desk& d) {
  for (std::size_t i = 0; i < kToneList.size(); ++i) {
    d.ui.con.go_to(17, 6 + static_cast<int>(i));
    d.ui.con.write(kToneList[i]);
  }
}

// A tone as the list writes it: "C88.5" for a high-Q tone.
std::string tone_text(const CtcssTone& t) {
  return (t.high_q ? "C" : "") + render::format_real(t.tenths / 10.0, 3, 1);
}

// The entry's value with one decimal; one too wide for the box ("1e20" has
// 23 digits) in exponent form, so that it never runs over the box's frame
// and the tone list.
std::string value_text(double v) {
  std::string text = render::format_real(v, 3, 1);
  if (text.size() <= kAnswerRoom) return text;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1E", v);
  return buf;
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
  const std::string TONEFREQ = run_entry_screen(d, screen);
  const Number<double> TONE = text_to_real(TONEFREQ);
  const auto named = d.g.station.TONEENC ? named_tone(TONEFREQ) : std::nullopt;

  const std::string shown = named ? tone_text(*named) : value_text(TONE.value);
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
