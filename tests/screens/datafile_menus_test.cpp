// The F1 and F2 file menus and the memory load on virtual time: each menu
// key opens its file, any other key goes back at once; the load's listing
// and commands for a file with a short line, a rejected frequency and an
// unknown mode letter; the backup before the first command, and no load
// when it cannot be written.
#include "screens/datafile_menus.h"

#include <gtest/gtest.h>

#include "datafile_desk.h"
#include "datafiles/find_file.h"
#include "datafiles/memory_file.h"
#include "datafiles/text_file.h"
#include "screens/cat_state.h"
#include "screens/datafile_screens.h"
#include "screens/main_frame.h"
#include "screens/main_menu.h"
#include "screens/memory_load.h"

namespace rig::screens {
namespace {

using testing::DataDesk;
namespace fs = std::filesystem;
using testing::ext;
using testing::header;

std::string channel(const std::string& freq, char mode, const std::string& shown,
                    const std::string& desc, const std::string& tone = "00") {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%-8s %s %c %7s   %s\r\n", freq.c_str(), tone.c_str(), mode,
                shown.c_str(), desc.c_str());
  return buf;
}

// One main-menu cycle through the set the controller fills in: the menu
// key, then the screen's keys two seconds in. Returns the screen as the
// file menu waited.
platform::Screen menu_cycle(DataDesk& d, int fkey, const std::vector<testing::Press>& keys) {
  ScreenSet set = ScreenSet::standard();
  add_datafile_screens(set, d.ctx);
  d.fkey(fkey);
  platform::Screen waiting;
  d.sched.call_after(platform::ms(1500), [&] { waiting = d.screen; });
  d.sched.call_after(platform::ms(2000), [&] {
    for (const auto& k : keys) k.extended ? d.keys.push_extended(k.code) : d.keys.push(k.code);
  });
  MAINMENU(d.desk, set);
  return waiting;
}

TEST(FileMenus, TheMemoryMenuListsItsEightFilesAndEachKeyLoadsItsOwn) {
  const auto& menu = memory_file_menu();
  ASSERT_EQ(menu.files.size(), 8u);
  for (const FileChoice& f : menu.files) {
    SCOPED_TRACE(f.name);
    DataDesk d;
    MAINFRAME(d.ui);
    d.file(datafiles::dos_name(f.name), header("memory file"));  // no channel lines
    // The menu key, then one for the pause at the end of the load.
    const platform::Screen menu_screen =
        menu_cycle(d, 1, {{static_cast<std::uint8_t>(f.key)}, {' '}});
    if (f.key == '1') {
      EXPECT_EQ(menu_screen.text(4, 21, 42), "     Load Memories from Database File     ");
      EXPECT_EQ(menu_screen.text(7, 30, 25), "Choose a Memory Datafile:");
      EXPECT_EQ(menu_screen.text(9, 21, 41), "1. Default FT-767GX memory setup program.");
      EXPECT_EQ(menu_screen.text(16, 21, 46), "8. Commercial AMTOR/SITOR frequencies program.");
      EXPECT_EQ(menu_screen.at(21, 9).attr, 0x02);  // green
      EXPECT_EQ(menu_screen.cursor_col(), 56);
      EXPECT_EQ(menu_screen.cursor_row(), 7);
    }
    EXPECT_EQ(d.text(8, 27, 29), " Using Datafile " + std::string(f.name) + " ");
    // A file without channel lines: VFO A, then memory mode, after CAT off and on.
    const auto cmds = d.commands();
    EXPECT_EQ(std::vector<std::string>(cmds.begin() + 2, cmds.end()),
              (std::vector<std::string>{"00 00 00 00 09", "00 00 00 02 09"}));
  }
}

TEST(FileMenus, TheVfoMenuListsItsNineFilesAndEachKeyBrowsesItsOwn) {
  const auto& menu = vfo_file_menu();
  ASSERT_EQ(menu.files.size(), 9u);
  for (const FileChoice& f : menu.files) {
    SCOPED_TRACE(f.name);
    DataDesk d;
    d.file(datafiles::dos_name(f.name), header("VFO file"));
    const platform::Screen menu_screen =
        menu_cycle(d, 2, {{static_cast<std::uint8_t>(f.key)}, ext(platform::scan::End)});
    if (f.key == '9') {
      EXPECT_EQ(menu_screen.text(4, 23, 39), "     Load VFO A from Database File     ");
      EXPECT_EQ(menu_screen.text(7, 31, 22), "Choose a VFO Datafile:");
      EXPECT_EQ(menu_screen.text(17, 21, 39), "9. AM Broadcast Band 0.550 - 1.600 MHz.");
    }
    EXPECT_EQ(d.text(8, 27, 29), " Using Datafile " + std::string(f.name) + " ");
    EXPECT_EQ(d.commands().size(), 2u);  // CAT off and on only: browsing sends nothing
  }
}

TEST(FileMenus, TheOwnFilesAreOfferedBelowTheSamplesAndLoadedByTheirPathAlone) {
  DataDesk d;
  MAINFRAME(d.ui);
  fs::create_directories(d.dir / "mine");
  // A file of the same name in the current directory is not the one meant.
  d.file("My Channels.mem", header() + channel("00700000", 'L', "7.0000", "decoy"));
  d.file("mine/My Channels.mem", header() + channel("01431000", 'U', "14.3100", "mine"));
  d.ctx.own_memory_file = d.dir / "mine/My Channels.mem";
  const platform::Screen menu_screen = menu_cycle(d, 1, {{'9'}, {' '}});
  const std::string line = menu_screen.text(17, 21, 58);
  EXPECT_EQ(line.substr(0, 18), "9. Your own file: ");
  EXPECT_NE(line.find("My Channels.mem"), std::string::npos) << line;
  EXPECT_EQ(d.text(8, 27, 32), " Using Datafile My Channels.mem ");
  EXPECT_EQ(d.radio.state().mem[0].freq, 1431000u);

  // Gone since it was named: the failure screen, and nothing is sent.
  DataDesk gone;
  gone.ctx.own_memory_file = gone.dir / "nowhere.mem";
  std::string said;
  gone.sched.call_after(platform::ms(4000), [&] {
    said = gone.text(11, 21, 44);
    gone.type("\r");
  });
  menu_cycle(gone, 1, {{'9'}});
  EXPECT_EQ(said, "Cannot find FT-767 memory channel data file.");
  EXPECT_EQ(gone.commands().size(), 2u);  // CAT off and on only

  // F2's own file is choice 0, below the nine samples; its name is shown
  // with what a terminal might act on escaped.
  DataDesk vfo;
  vfo.file("a\x1b[2Jb.dat",
           header("VFO file") + testing::record("01431000", 'U', "14.310", ' ', "twenty"));
  vfo.ctx.own_vfo_file = vfo.dir / "a\x1b[2Jb.dat";
  const platform::Screen vfo_menu = menu_cycle(vfo, 2, {{'0'}, ext(platform::scan::End)});
  const std::string vfo_line = vfo_menu.text(18, 21, 58);
  EXPECT_EQ(vfo_line.substr(0, 18), "0. Your own file: ");
  EXPECT_NE(vfo_line.find("a\\x1B[2Jb.dat"), std::string::npos) << vfo_line;
  EXPECT_EQ(vfo.text(8, 27, 30), " Using Datafile a\\x1B[2Jb.dat ");
}

TEST(FileMenus, AKeyNotListedGoesBackToTheMainMenuAtOnce) {
  for (const testing::Press key :
       {testing::Press{'9'}, testing::Press{'x'}, testing::Press{13}, ext(platform::scan::F1)}) {
    SCOPED_TRACE(key.code);
    DataDesk d;
    d.file("TRXCDEF.MEM", header() + channel("01431000", 'U', "14.3100", "twenty"));
    const platform::Instant start = d.sched.now();
    menu_cycle(d, 1, {key});
    EXPECT_EQ(d.commands().size(), 2u);  // CAT off, CAT on: nothing loaded
    EXPECT_EQ(d.keys.size(), 0u);        // the whole key taken, nothing left for the menu
    EXPECT_LT(d.sched.now() - start, platform::ms(2100));
    EXPECT_FALSE(fs::exists(d.dir / "user"));
  }
}

TEST(LoadMemories, ListsEachChannelAndSendsItsSequenceSkippingShortRejectedAndModelessParts) {
  DataDesk d;
  MAINFRAME(d.ui);
  std::string file = header();
  file += channel("01431000", 'U', "14.3100", "twenty metres", "88");
  file += "too short to be a channel\r\n";                           // channel 1: 25 characters
  file += channel("03500000", 'U', "35.0000", "between the bands");  // channel 2: rejected
  file += channel("14652000", 'x', "146.520", "no such mode");       // channel 3
  file += channel("02125000", 'C', "21.2500",
                  "a description that runs on well past the edge of the window, to 74");
  d.file("TRXCTST.MEM", file);
  const std::size_t from = d.cat_on();
  const auto memories_before = d.radio.state().mem;
  d.type(" ");  // for the pause at the end
  LOADMEMORIES(d.desk, d.ctx, "TRXCTST .MEM");

  EXPECT_EQ(d.text(8, 27, 29), " Using Datafile TRXCTST .MEM ");
  EXPECT_EQ(d.text(10, 6, 27), "Memory   Frequency   Tone  ");
  EXPECT_EQ(d.text(10, 34, 38), "Identifier, Description, Offset, Notes");
  EXPECT_EQ(d.ch(6, 11), 196);
  EXPECT_EQ(d.ch(9, 12), 179);
  EXPECT_EQ(d.attr(9, 21), 0x04);
  EXPECT_EQ(d.text(12, 7, 43), "0 \xb3   14.3100 MHz. \xb3 88 \xb3  twenty metres   ");
  EXPECT_EQ(d.attr(7, 12), 0x0E);
  EXPECT_EQ(d.text(13, 7, 30), std::string(2, ' ') + "\xb3" + std::string(16, ' ') + "\xb3" +
                                   std::string(4, ' ') + "\xb3" + std::string(5, ' '));
  // A rejected channel keeps a mark in its row, in light red, after the
  // alarm has gone.
  EXPECT_EQ(d.text(14, 7, 27), "2 \xb3   35.0000 MHz. \xb3 00 \xb3  ");
  EXPECT_EQ(d.text(14, 34, 46), "[not loaded: outside coverage] between the ban");
  EXPECT_EQ(d.attr(34, 14), 0x0C);
  EXPECT_EQ(d.text(15, 34, 40), "[mode 'x' not set] no such mode         ");
  // A long description stops at the window's edge, not on the next row.
  EXPECT_EQ(d.text(16, 34, 46), "a description that runs on well past the edge ");
  EXPECT_EQ(d.text(17, 2, 7), std::string(7, ' '));

  EXPECT_EQ(d.commands_from(from), (std::vector<std::string>{
                                       "00 00 00 00 09",  // VFO A
                                       "00 00 00 00 0A", "00 10 43 01 08", "00 00 00 11 0A",
                                       "00 00 00 60 0A",                    // channel 0
                                       "00 00 00 03 0A", "00 20 65 14 08",  // 3, no mode
                                       "00 00 00 60 0A", "00 00 00 04 0A", "00 50 12 02 08",
                                       "00 00 00 12 0A", "00 00 00 60 0A",  // channel 4
                                       "00 00 00 02 09",                    // memory mode
                                   }));
  EXPECT_EQ(d.speaker.tones().size(), 10u + 1u);  // the alarm of channel 2, the pause's tone
  EXPECT_EQ(d.radio.state().mem[3].freq, 14652000u);
  EXPECT_EQ(d.radio.state().mem[1], memories_before[1]);
  EXPECT_EQ(d.radio.state().mem[2], memories_before[2]);

  // The memories as they were, saved where the listing says, before the first
  // command went out.
  const fs::path backup = d.dir / "user/backups/TRXC-20261220-103112.MEM";
  ASSERT_TRUE(fs::exists(backup));
  EXPECT_EQ(d.text(23, 6, 22), "Memories saved first: ");
  std::ifstream in(backup, std::ios::binary);
  std::string line;
  for (int i = 0; i < 10; ++i) std::getline(in, line);
  EXPECT_EQ(std::stoul(datafiles::take_fields(line).freqstring), memories_before[0].freq);
  // The pause, then the legend back.
  EXPECT_EQ(d.text(25, 1, 2), "1 ");
}

// A file that gave no channel, or whose reading stopped early, says so under
// the listing instead of leaving blank rows that look like a load.
TEST(LoadMemories, AFileThatGaveNoChannelOrStoppedEarlySaysWhyUnderTheListing) {
  struct Case {
    const char* what;
    std::string file;
    const char* note;  // "" for none
    bool backup;       // a file without a channel line overwrites nothing: no backup
  };
  const std::string good = channel("01431000", 'U', "14.3100", "twenty");
  const Case cases[] = {
      {"a whole file", header() + good, "", true},
      {"header lines only", header(), "No channel lines (lines 10 to 19", false},
      {"channel lines of 26 characters", header() + std::string(26, 'x') + "\r\n",
       "No channel lines (lines 10 to 19", false},
      {"a first line past 1 MiB", std::string(datafiles::kMaxLineBytes + 1, 'x') + "\r\n",
       "Line 1 runs on past 1 MiB: not a memory data file", false},
      {"channel 1 past 1 MiB",
       header() + good + std::string(datafiles::kMaxLineBytes + 1, 'x') + "\r\n" + good,
       "Line 11 runs on past 1 MiB: not a memory data file", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataDesk d;
    MAINFRAME(d.ui);
    d.file("TRXCTST.MEM", c.file);
    d.cat_on();
    d.type(" ");
    LOADMEMORIES(d.desk, d.ctx, "TRXCTST .MEM");
    const std::string note = c.note;
    if (note.empty())
      EXPECT_EQ(d.text(22, 2, 78), std::string(78, ' '));
    else
      EXPECT_EQ(d.text(22, 6, note.size()), note);
    EXPECT_EQ(d.text(23, 6, 22), c.backup ? "Memories saved first: " : std::string(22, ' '));
    EXPECT_EQ(fs::exists(d.dir / "user/backups"), c.backup);
  }
}

TEST(LoadMemories, ABackupThatCannotBeWrittenOrAMissingFileSendsNothing) {
  struct Case {
    const char* what;
    std::function<void(DataDesk&)> arrange;
    const char* first_line;
    int not_loaded_row;  // the backup's failure says why in the lines before it
  };
  const Case cases[] = {
      {"no data folder", [](DataDesk& d) { d.ctx.folders.user.reset(); },
       "Cannot save the radio's memories first:", 13},
      {"data folder is a file", [](DataDesk& d) { d.file("user", "not a folder"); },
       "Cannot save the radio's memories first:", 13},
      {"missing file", [](DataDesk& d) { fs::remove(d.dir / "TRXCTST.MEM"); },
       "Cannot find FT-767 memory channel data file.", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataDesk d;
    d.file("TRXCTST.MEM", header() + channel("01431000", 'U', "14.3100", "twenty"));
    c.arrange(d);
    const std::size_t from = d.cat_on();
    d.type("\r");
    LOADMEMORIES(d.desk, d.ctx, "TRXCTST .MEM");
    EXPECT_TRUE(d.commands_from(from).empty());
    EXPECT_EQ(d.text(11, 21, std::string(c.first_line).size()), c.first_line);
    // A reason that names a long path takes more lines; none is cut.
    int row = c.not_loaded_row;
    while (row < 20 && d.text(row, 21, 35) != "Memory channels will NOT be loaded.") ++row;
    EXPECT_LT(row, 20);
    if (c.not_loaded_row == 13 && row > 13) {
      EXPECT_NE(d.text(row - 1, 21, 58).find("Not a directory"), std::string::npos);
    }
    EXPECT_EQ(d.attr(21, 11), 0x84);
    EXPECT_EQ(d.speaker.tones().size(), 10u);
    EXPECT_EQ(d.keys.size(), 0u);
  }
}

// The same rules as memfill's: a channel whose commands failed is marked in
// its row and keeps what it held; a CAT-on record that is not verifiably the
// radio's is neither saved nor loaded over.
TEST(LoadMemories, AFailedChannelIsMarkedInItsRowAndKeepsWhatItHeld) {
  DataDesk d;
  MAINFRAME(d.ui);
  d.file("TRXCTST.MEM", header() + channel("01431000", 'U', "14.3100", "twenty") +
                            channel("00703500", 'C', "7.0350", "forty"));
  d.cat_on();
  const auto before = d.radio.state().mem;
  d.radio.faults().corrupt_echo = sim::EchoFault{"MEMCH 1", 1};
  d.type("  ");  // the error screen's key, then the pause's
  LOADMEMORIES(d.desk, d.ctx, "TRXCTST .MEM");
  EXPECT_EQ(d.text(13, 34, 36), "[not loaded: channel select failed] ");
  EXPECT_EQ(d.attr(34, 13), 0x0C);
  EXPECT_EQ(d.text(12, 34, 7), "twenty ");
  EXPECT_EQ(d.radio.state().mem[0].freq, 1431000u);
  EXPECT_EQ(d.radio.state().mem[1], before[1]);
  EXPECT_EQ(d.radio.counters().seen.at("VTOM"), 1);
}

// A port lost in the middle of a load: once it is back, the listing is
// shown again with the channel in hand marked and a line saying the rest
// was not loaded; leaving while it is gone says nothing more; with nobody
// to wait for the port, the loss goes up.
TEST(LoadMemories, APortLostMidLoadIsToldInTheListingOnceItIsBack) {
  const std::string text = header() + channel("01431000", 'U', "14.3100", "twenty") +
                           channel("00703500", 'C', "7.0350", "forty") +
                           channel("00353500", 'L', "3.5350", "eighty");
  for (int back : {1, 0, -1}) {
    SCOPED_TRACE(back);
    DataDesk d;
    MAINFRAME(d.ui);
    d.file("TRXCTST.MEM", text);
    d.cat_on();
    const auto before = d.radio.state().mem;
    std::string why;
    if (back >= 0)
      d.desk.wait_for_port = [&](const std::string& w) {
        why = w;
        d.wire.set_lost(false);
        return back == 1;
      };
    // Lost once channel 1's select has gone out, inside its commands.
    const auto watch = d.sched.call_every(platform::ms(1), [&] {
      const auto& seen = d.radio.counters().seen;
      if (seen.contains("MEMCH 1") && !d.wire.lost() && why.empty())
        d.wire.set_lost(true, "hang-up");
    });
    d.type(" ");  // for the pause
    if (back < 0) {
      EXPECT_THROW(LOADMEMORIES(d.desk, d.ctx, "TRXCTST .MEM"), link::PortLost);
      d.sched.cancel(watch);
      continue;
    }
    LOADMEMORIES(d.desk, d.ctx, "TRXCTST .MEM");
    d.sched.cancel(watch);
    EXPECT_EQ(why, "hang-up");
    EXPECT_EQ(d.radio.state().mem[0].freq, 1431000u);
    EXPECT_EQ(d.radio.state().mem[2], before[2]);
    if (back == 1) {
      EXPECT_EQ(d.text(12, 34, 7), "twenty ");
      EXPECT_EQ(d.text(13, 34, 24), "[not loaded: port lost] ");
      EXPECT_EQ(d.text(22, 6, 66),
                "Serial port lost during channel 1: later channels were not loaded.");
    } else {
      EXPECT_NE(d.text(22, 6, 11), "Serial port");  // left at once: nothing more said
    }
  }
  // In the last channel there are no later ones to speak of.
  DataDesk d;
  MAINFRAME(d.ui);
  std::string ten = header();
  for (int n = 0; n < 10; ++n) ten += channel("01431000", 'U', "14.3100", "twenty");
  d.file("TRXCTST.MEM", ten);
  d.cat_on();
  d.desk.wait_for_port = [&](const std::string&) {
    d.wire.set_lost(false);
    return true;
  };
  bool lost = false;
  const auto watch = d.sched.call_every(platform::ms(1), [&] {
    if (!lost && d.radio.counters().seen.contains("MEMCH 9")) {
      lost = true;
      d.wire.set_lost(true, "hang-up");
    }
  });
  d.type(" ");
  LOADMEMORIES(d.desk, d.ctx, "TRXCTST .MEM");
  d.sched.cancel(watch);
  EXPECT_EQ(d.text(22, 6, 66),
            "Serial port lost during channel 9, the last: it may not be loaded.");
}

TEST(LoadMemories, ARecordNotVerifiablyTheRadiosIsNeitherSavedNorLoadedOver) {
  struct Case {
    const char* what;
    std::function<void(sim::Faults&)> fault;  // in force from the menu's CAT on
    std::size_t commands;                     // sent by the load
    std::string why;                          // the failure screen's reason, whole
  };
  const Case cases[] = {
      {"CAT on's echo told twice", [](sim::Faults& f) { f.doubled_echo = sim::EchoFault{"CATON"}; },
       0, "the radio sent 5 bytes more than its answer to CAT on"},
      {"a stray byte before CAT on's answer",
       [](sim::Faults& f) { f.slipped_reply = sim::EchoFault{"CATON"}; }, 0,
       "the status byte (01) says CAT is off in the radio's answer to CAT on: it is out of step"},
      {"a byte of CAT on's answer lost, a stray one after it",
       [](sim::Faults& f) { f.lost_lead_byte = sim::EchoFault{"CATON"}; }, 0,
       "the operating frequency (80 01 42 50) is past any band the radio has in the radio's "
       "answer to CAT on: it is out of step"},
      {"a memory that is no BCD", [](sim::Faults& f) { f.non_bcd_memory = 7; }, 0,
       "memory 7's frequency in the radio's answer to CAT on is not decimal digits (8C 10 00 "
       "00)"},
      {"a bad echo on CAT on", [](sim::Faults& f) { f.corrupt_echo = sim::EchoFault{"CATON"}; }, 0,
       "the radio did not answer CAT on as it should"},
      {"a bad echo right after it",
       [](sim::Faults& f) {
         f.corrupt_echo = sim::EchoFault{"VFOA", 1};
       },
       1, "the exchange after CAT on failed, so its answer may not have ended where it should"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataDesk d;
    d.file("TRXCTST.MEM", header() + channel("01431000", 'U', "14.3100", "twenty"));
    c.fault(d.radio.faults());
    const auto before = d.radio.state().mem;
    d.type("\r\r\r");  // the error screens' keys, then the failure's line
    const std::size_t from = d.cat_on();
    LOADMEMORIES(d.desk, d.ctx, "TRXCTST .MEM");
    EXPECT_EQ(d.commands_from(from).size(), c.commands);
    EXPECT_EQ(d.text(11, 21, 39), "Cannot save the radio's memories first:");
    // The reason in as many lines as it takes inside the frame, broken at
    // blanks, then the failure's own line.
    std::string why;
    int row = 12;
    for (; row < 20 && d.text(row, 21, 10) != "Memory cha"; ++row) {
      std::string line = d.text(row, 21, 58);
      line.erase(line.find_last_not_of(' ') + 1);
      why += (why.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(d.text(row, 21, 35), "Memory channels will NOT be loaded.");
    EXPECT_EQ(d.radio.state().mem, before);
    EXPECT_TRUE(!fs::exists(d.dir / "user/backups") || fs::is_empty(d.dir / "user/backups"));
    // What came with the refused record is gone from the line: the menu's
    // CAT off after it goes through at once.
    TURNCATOFF(d.desk);
    EXPECT_FALSE(d.desk.cat.last_failure.has_value()) << c.what;
    EXPECT_FALSE(d.radio.state().status & sim::flag::CATS);
  }
}

// A data folder named with control characters is shown escaped, inside the
// frame.
TEST(FileMenus, UnicodeNamesAndTextsTakeTheScreensOwnGlyphsOrAQuestionMark) {
  // A path and a description written on this system, in UTF-8: each character
  // one cell, the code page's own glyph, '?' for the euro sign it lacks.
  DataDesk d;
  MAINFRAME(d.ui);
  d.file("Z\xC3\xBCrich \xE2\x82\xAC.mem",
         header() + channel("01431000", 'U', "14.3100", "Z\xC3\xBCrich \xE2\x82\xAC relay"));
  d.ctx.own_memory_file = d.dir / "Z\xC3\xBCrich \xE2\x82\xAC.mem";
  const platform::Screen menu_screen = menu_cycle(d, 1, {{'9'}, {' '}});
  EXPECT_NE(menu_screen.text(17, 21, 58).find("Z\x81rich ?.mem"), std::string::npos)
      << menu_screen.text(17, 21, 58);
  EXPECT_NE(d.text(8, 1, 80).find(" Using Datafile Z\x81rich ?.mem "), std::string::npos);
  bool listed = false;
  for (int row = 1; row <= 25; ++row)
    listed = listed || d.text(row, 1, 80).find("Z\x81rich ? relay") != std::string::npos;
  EXPECT_TRUE(listed);
}

TEST(LoadMemories, ABackupPathWithControlCharactersIsShownEscaped) {
  DataDesk d;
  MAINFRAME(d.ui);
  d.ctx.folders.user = d.dir / "u\x1b[2J";
  d.file("TRXCTST.MEM", header() + channel("01431000", 'U', "14.3100", "twenty"));
  d.cat_on();
  d.type(" ");
  const std::string edge = d.text(23, 80, 1);
  LOADMEMORIES(d.desk, d.ctx, "TRXCTST .MEM");
  EXPECT_NE(d.text(23, 6, 73).find("u\\x1B[2J/backups/TRXC-"), std::string::npos)
      << d.text(23, 6, 73);
  EXPECT_EQ(d.text(23, 80, 1), edge);  // the frame's right edge
}

}  // namespace
}  // namespace rig::screens
