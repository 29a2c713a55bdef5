// termdemo: the terminal backend by hand. Shows the frame, a table of the
// sixteen colours on the eight backgrounds, the symbols of code page 437 and
// the legend row, and echoes each key as the program would read it. "b" rings
// the bell through the speaker; F10 or "D" leaves.
//   termdemo [--no-color] [--quiet]
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "platform/bell_speaker.h"
#include "platform/event_loop.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/terminal.h"

using namespace rig::platform;

namespace {

// Each byte becomes one code page 437 cell, without any UTF-8 decoding. Text that runs past the
// edge is cut off, since put ignores such positions.
void write(Screen& s, int col, int row, const std::string& text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i)
    s.put(col + static_cast<int>(i), row, Cell{static_cast<std::uint8_t>(text[i]), attr});
}

// Draws in rows 1 to 24 and leaves row 25 to legend. The order counts: the junction pieces at rows
// 1 and 5 replace line pieces put there by the loops before them.
void frame(Screen& s) {
  const std::uint8_t sba = 4;
  s.put(1, 1, {201, sba});
  s.put(80, 1, {187, sba});
  s.put(1, 24, {200, sba});
  s.put(80, 24, {188, sba});
  for (int c = 2; c <= 79; ++c) {
    s.put(c, 1, {205, sba});
    s.put(c, 5, {205, sba});
    s.put(c, 24, {205, sba});
  }
  for (int r = 2; r <= 23; ++r) {
    s.put(1, r, {186, sba});
    s.put(80, r, {186, sba});
  }
  s.put(1, 5, {204, sba});
  s.put(80, 5, {185, sba});
  for (int c : {18, 63}) {
    s.put(c, 1, {209, sba});
    for (int r = 2; r <= 4; ++r) s.put(c, r, {179, sba});
    s.put(c, 5, {207, sba});
  }
}

void legend(Screen& s) {
  // 31 is 1 * 16 + 15: bright white on blue.
  const std::uint8_t fka = 31;
  // Some labels are split in two because a hex escape takes every hex digit that follows:
  // "\x19Band" would swallow the B and the a. Where M, V or the closing quote follows, no split is
  // needed.
  const std::string labels[] = {"1 DF\x1AMem",
                                "2 DF\x1AVFO",
                                "3 \x19"
                                "Band",
                                "4 \x18"
                                "Band",
                                "5 Splt\x12",
                                "6 Clar\x1D",
                                "7 M\x1AVFO",
                                "8 VFO\x1AM",
                                "9 Swap*",
                                "0 Exit"};
  // The last label starts at 75 and its six characters end exactly at column 80.
  const int cols[] = {1, 10, 19, 27, 35, 43, 51, 59, 67, 75};
  for (int i = 0; i < 10; ++i) write(s, cols[i], 25, labels[i], fka);
}

void colour_table(Screen& s) {
  write(s, 3, 7, "fg 0-15 on bg 0-7:", 3);
  // Each sample is three cells wide, so colour 15 covers columns 48 to 50 and stays clear of the
  // symbols at 52. Background 4 with foreground 15 gives 4 << 4 | 15 = 79; stopping at background
  // 7 keeps the blink bit clear.
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < 16; ++fg)
      write(s, 3 + fg * 3, 8 + bg, " " + std::string(1, "0123456789ABCDEF"[fg]) + " ",
            static_cast<std::uint8_t>(bg << 4 | fg));
  write(s, 52, 7, "Symbols:", 3);
  std::string sym = {16, ' ', 17, ' ', 18, ' ', 24, ' ', 25, ' ', 26, ' ', 29, ' ', 30, ' ', 31};
  write(s, 52, 8, sym, 15);
  // The casts are needed where char is signed: values above 127 would be a narrowing conversion,
  // which a braced list does not allow.
  std::string box = {static_cast<char>(218),
                     static_cast<char>(196),
                     static_cast<char>(194),
                     static_cast<char>(191),
                     ' ',
                     static_cast<char>(176),
                     static_cast<char>(177),
                     static_cast<char>(178),
                     static_cast<char>(219),
                     ' ',
                     static_cast<char>(227),
                     static_cast<char>(241),
                     static_cast<char>(248),
                     static_cast<char>(130)};
  write(s, 52, 9, box, 15);
  // 207 is 128 + 4 * 16 + 15, so this also shows blinking: bright white on red.
  write(s, 52, 11, " Frequency error ", 207);
  write(s, 52, 12, "hidden:[", 7);
  // Attribute 0 is black on black, so the brackets should appear to enclose four blanks.
  write(s, 60, 12, "XXXX", 0);
  write(s, 64, 12, "]", 7);
  write(s, 52, 13, "  CAT is OFF  ", 79);
  write(s, 52, 14, "  CAT is  ON  ", 31);
}

// The parameter has the same name as the scope of the key constants. This works because a name
// before :: is looked up only among namespaces and types.
std::string key_name(std::uint8_t scan) {
  switch (scan) {
    case scan::Up:
      return "Up";
    case scan::Down:
      return "Down";
    case scan::Left:
      return "Left";
    case scan::Right:
      return "Right";
    case scan::PageUp:
      return "PgUp";
    case scan::PageDown:
      return "PgDn";
    case scan::Home:
      return "Home";
    case scan::End:
      return "End";
    case scan::Insert:
      return "Ins";
    case scan::Delete:
      return "Del";
    default:
      // Counts from F1, so the ten function key codes must be consecutive.
      if (scan >= scan::F1 && scan <= scan::F10) return "F" + std::to_string(scan - scan::F1 + 1);
      return "NUL+" + std::to_string(scan);
  }
}

}  // namespace

int main(int argc, char** argv) {
  TerminalOptions topts;
  BellSpeaker::Options sopts;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-color") == 0) {
      topts.no_color = true;
    } else if (std::strcmp(argv[i], "--quiet") == 0) {
      sopts.quiet = true;
    } else {
      std::fprintf(stderr, "usage: termdemo [--no-color] [--quiet]\n");
      return 64;
    }
  }

  EventLoop loop;
  loop.stop_on_signals();
  KeyQueue keys;
  Screen screen;
  Terminal term(loop, keys, screen, topts);
  // Declared after term and so destroyed before it, which keeps the reference in the callback
  // valid for as long as the speaker exists.
  BellSpeaker speaker(
      loop, [&term] { term.bell(); }, sopts);
  try {
    term.start();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "termdemo: %s\n", e.what());
    return 1;
  }

  frame(screen);
  legend(screen);
  write(screen, 32, 2, "Terminal backend demo", 3);
  std::string info = std::to_string(term.cols()) + "x" + std::to_string(term.rows()) +
                     (term.color_mode() == ColorMode::colors16  ? " 16 colours"
                      : term.color_mode() == ColorMode::colors8 ? " 8 colours"
                                                                : " monochrome") +
                     (term.utf8() ? " UTF-8" : " ASCII");
  // Centres the text between columns 40 and 41: "80x25 16 colours UTF-8" has 22 characters, starts
  // at 41 - 11 = 30 and ends at 51.
  write(screen, 41 - static_cast<int>(info.size()) / 2, 3, info, 3);
  write(screen, 30, 4, "F10 or D leaves, b rings", 2);
  write(screen, 2, 2, "Freq:", 0x1E);
  colour_table(screen);
  write(screen, 3, 17, "Keys:", 14);
  screen.set_cursor(9, 17);

  std::string shown;
  // StopRequested thrown while waiting or pausing ends the loop just as F10 does, so term.stop()
  // below still runs.
  try {
    for (;;) {
      loop.wait_until([&] { return keys.key_waiting(); });
      std::uint8_t k = keys.read_key();
      std::string item;
      // A zero byte announces a special key whose scan code is the next byte. A zero with nothing
      // behind it is shown as the plain code 0.
      if (k == 0 && keys.key_waiting()) {
        std::uint8_t sc = keys.read_key();
        item = key_name(sc);
        if (sc == scan::F10) break;
      } else {
        item = std::to_string(k);
        // Printable keys show code and character, so A appears as 65'A'.
        if (k >= 32 && k < 127) item += std::string("'") + static_cast<char>(k) + "'";
        if (k == 'D') break;
        if (k == 'b') {
          speaker.sound(1000);
          // The pause is the length of the tone; without it the sound would be ended as soon as it
          // began.
          loop.pause(ms(30));
          speaker.nosound();
        }
      }
      shown += item + " ";
      // Keeps the newest 70 characters, which may cut the oldest key name in the middle. Padding
      // to 70 then wipes leftovers and fills columns 9 to 78, clear of the frame at 80.
      if (shown.size() > 70) shown = shown.substr(shown.size() - 70);
      write(screen, 9, 17, shown + std::string(70 - shown.size(), ' '), 15);
      // The trailing blanks cover the rest of a longer name from the key before, such as "NUL+255"
      // followed by "8".
      write(screen, 9, 18, "last: " + item + "          ", 11);
      screen.set_cursor(9 + static_cast<int>(shown.size()), 17);
    }
  } catch (const StopRequested&) {
  }
  term.stop();
  std::printf("termdemo: done\n");
  return 0;
}
