// The data-file screens' world on virtual time: the screens' station (a cell
// screen, keys, the simulator on a wire) with a scratch directory as the
// current directory and the user's data folder below it, data files written
// there, and keys pressed one at a time with the screen taken before each.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "screens/cat_state.h"
#include "screens/datafile_context.h"
#include "station.h"

namespace rig::screens::testing {

namespace fs = std::filesystem;

// 2026-12-20 10:31:12 local: when the tests' backups are made.
inline std::tm saved_at() {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 20;
  t.tm_hour = 10;
  t.tm_min = 31;
  t.tm_sec = 12;
  return t;
}

struct Press {
  std::uint8_t code;
  bool extended = false;
};
inline Press ext(std::uint8_t scan) {
  return {scan, true};
}

struct DataDesk : Station {
  fs::path dir;
  DataFileContext ctx;

  DataDesk() {
    radio.set_reply_lengths(sim::ReplyLengths::AsAsked);
    dir =
        fs::temp_directory_path() /
        ("rig-dfs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ctx.folders = {dir, dir / "user", std::nullopt};
    ctx.clock = saved_at;
  }
  ~DataDesk() { fs::remove_all(dir); }

  void file(const std::string& name, const std::string& content) {
    std::ofstream(dir / name, std::ios::binary) << content;
  }

  // CAT on as the main menu leaves it when it opens a screen: UPDATE holds
  // the full record. Returns the number of exchanges so far.
  std::size_t cat_on() {
    TURNCATON(desk);
    return exchanges().size();
  }

  // Runs fn with the keys pressed one at a time, `gap` apart (the first at
  // once); shots[i] is the screen just before key i, the last one the screen
  // when fn has returned.
  std::vector<platform::Screen> press(const std::vector<Press>& keys,
                                      const std::function<void()>& fn,
                                      platform::Duration gap = platform::ms(5000)) {
    std::vector<platform::Screen> shots;
    for (std::size_t i = 0; i < keys.size(); ++i)
      sched.call_after(gap * static_cast<long>(i), [this, &shots, k = keys[i]] {
        shots.push_back(screen);
        if (k.extended)
          this->keys.push_extended(k.code);
        else
          this->keys.push(k.code);
      });
    fn();
    shots.push_back(screen);
    return shots;
  }

  // The commands sent from exchange `from` on.
  std::vector<std::string> commands_from(std::size_t from) const {
    const auto all = commands();
    return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
  }
  std::vector<WireExchange> exchanges_from(std::size_t from) const {
    const auto all = exchanges();
    return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
  }
};

inline std::string header(const std::string& what = "test file") {
  std::string h;
  for (int i = 1; i <= 9; ++i) h += "Header line " + std::to_string(i) + " of a " + what + "\r\n";
  return h;
}

// A VFO record: frequency field, mode letter, shown frequency, offset sign,
// description, each at its position.
inline std::string record(const std::string& freq, char mode, const std::string& shown, char ofs,
                          const std::string& desc) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%-8s    %c %7s %c %s", freq.c_str(), mode, shown.c_str(), ofs,
                desc.c_str());
  return std::string(buf) + "\r\n";
}

}  // namespace rig::screens::testing
