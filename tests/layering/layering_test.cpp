// The layers of src/ as a table, and every #include line of src/ held against
// it: a folder uses its own headers and those of lower floors, never a higher
// one or one beside it on its floor; the simulator uses only the codec and
// the platform, and only the controller starts it. Read from the source
// files, so the rule holds whatever include paths the build files give.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest floor first.
struct Floor {
  std::string_view folder;
  int floor;
};
constexpr Floor kFloors[] = {
    {"platform", 1}, {"common", 2},      {"codec", 3},     {"link", 4},
    {"render", 5},   {"clock", 6},       {"datafiles", 7}, {"screens", 8},
    {"rigctl", 9},   {"controller", 10}, {"loader", 10},
};
// Beside the floors: the radio simulator.
constexpr std::string_view kSim = "sim";
constexpr std::string_view kSimUses[] = {"codec", "platform"};
constexpr std::string_view kSimUsers[] = {"controller"};

std::optional<int> floor_of(std::string_view layer) {
  for (const Floor& f : kFloors)
    if (f.folder == layer) return f.floor;
  return std::nullopt;
}

bool known(std::string_view layer) {
  return layer == kSim || floor_of(layer).has_value();
}

bool contains(const auto& list, std::string_view v) {
  return std::find(std::begin(list), std::end(list), v) != std::end(list);
}

// The layer of a path under src/ ("link/exchange.h"). The rig-control code
// still in the controller's folder is its own layer already.
std::string layer_of(const std::string& path) {
  if (path.starts_with("controller/rigctl/") || path.starts_with("controller/rigctl_"))
    return "rigctl";
  const auto slash = path.find('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool may_include(std::string_view from, std::string_view to) {
  if (from == to) return true;
  if (from == kSim) return contains(kSimUses, to);
  if (to == kSim) return contains(kSimUsers, from);
  const auto a = floor_of(from), b = floor_of(to);
  return a && b && *b < *a;
}

struct Violation {
  std::string where;  // "link/exchange.cpp:12"
  std::string what;
  bool operator==(const Violation&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Violation& v) {
  return os << "src/" << v.where << ": " << v.what;
}

std::string under(const fs::path& root, const fs::path& p) {
  return fs::weakly_canonical(p).lexically_relative(root).generic_string();
}

// What the include names, as a path under src/: the file beside the includer
// for a quoted name that is there or climbs out of its folder, else the name itself when it starts
// with a folder of the table (a header of src/, or one generated into the build tree); nothing for
// a system header.
std::optional<std::string> included_path(const fs::path& root, const fs::path& file, bool quoted,
                                         const std::string& name) {
  const fs::path beside = file.parent_path() / name;
  if (quoted && (name.starts_with("../") || fs::exists(beside))) return under(root, beside);
  if (fs::exists(root / name)) return under(root, root / name);
  if (known(layer_of(name))) return name;
  return std::nullopt;
}

// Every include in the tree that breaks the rule, and every folder that is on
// no floor of the table.
std::vector<Violation> check_tree(const fs::path& src) {
  const fs::path root = fs::weakly_canonical(src);
  static const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".in"))
      files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<Violation> found;
  for (const fs::path& file : files) {
    const std::string rel = under(root, file);
    const std::string from = layer_of(rel);
    if (!known(from)) {
      found.push_back({rel, "is in no layer of the table"});
      continue;
    }
    std::ifstream in(file);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      if (!std::regex_search(line, m, include_line)) continue;
      const auto path = included_path(root, file, m[1] == "\"", m[2]);
      if (!path) continue;
      const std::string where = rel + ":" + std::to_string(n);
      if (path->starts_with("../")) {
        found.push_back({where, "includes " + m[2].str() + ", outside src/"});
        continue;
      }
      const std::string to = layer_of(*path);
      if (!known(to))
        found.push_back({where, "includes " + *path + ", in no layer of the table"});
      else if (!may_include(from, to))
        found.push_back({where, from + " includes " + *path + " of " + to});
    }
  }
  return found;
}

TEST(Layers, NoIncludeInSrcRunsUpwardOrSideways) {
  const auto found = check_tree(fs::path(RIG_SOURCE_DIR) / "src");
  for (const Violation& v : found) ADD_FAILURE() << v;
  EXPECT_TRUE(found.empty());
}

TEST(Layers, TheRuleAsATable) {
  struct Case {
    std::string_view from, to;
    bool allowed;
  } cases[] = {
      {"link", "link", true},          {"link", "codec", true},
      {"link", "screens", false},      {"common", "platform", true},
      {"platform", "common", false},   {"controller", "loader", false},
      {"loader", "controller", false}, {"rigctl", "screens", true},
      {"screens", "rigctl", false},    {"controller", "rigctl", true},
      {"sim", "codec", true},          {"sim", "platform", true},
      {"sim", "common", false},        {"sim", "link", false},
      {"controller", "sim", true},     {"loader", "sim", false},
      {"link", "sim", false},          {"datafiles", "render", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(may_include(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

class PlantedTree : public ::testing::Test {
 protected:
  void SetUp() override {
    base = fs::temp_directory_path() /
           ("layering_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base);
    src = base / "src";
  }
  void TearDown() override { fs::remove_all(base); }
  // A file under src/ of the scratch tree, or beside src/ for "../x".
  void write(const std::string& rel, const std::string& text) {
    const fs::path p = (src / rel).lexically_normal();
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  fs::path base;
  fs::path src;
};

TEST_F(PlantedTree, UpwardIncludesAreFoundInEveryFormTheyCanTake) {
  write("link/exchange.h", "#pragma once\n#include \"common/trxcglo.h\"\n#include <vector>\n");
  write("link/exchange.cpp",
        "#include \"exchange.h\"\n#include \"common/station_config.h\"\n"
        "  #  include \"screens/desk.h\"\n");
  write("screens/desk.h", "#include \"../controller/app.h\"\n// #include \"controller/app.h\"\n");
  write("controller/app.h",
        "#include \"sim/radio_sim.h\"\n#include \"controller/rigctl_server.h\"\n");
  write("controller/rigctl_server.h", "#include <controller/app.h>\n#include \"screens/desk.h\"\n");
  write("controller/rigctl/request.h", "#include \"../app.h\"\n");
  write("sim/radio_sim.h", "#include \"common/trxcglo.h\"\n#include \"codec/bandplan.h\"\n");
  write("loader/main.cpp", "#include \"sim/radio_sim.h\"\n#include \"../../tests/fixture.h\"\n");
  write("../tests/fixture.h", "\n");
  write("gadgets/gadget.h", "#include \"platform/time.h\"\n");
  const std::vector<Violation> want = {
      {"controller/rigctl/request.h:1", "rigctl includes controller/app.h of controller"},
      {"controller/rigctl_server.h:1", "rigctl includes controller/app.h of controller"},
      {"gadgets/gadget.h", "is in no layer of the table"},
      {"link/exchange.cpp:3", "link includes screens/desk.h of screens"},
      {"loader/main.cpp:1", "loader includes sim/radio_sim.h of sim"},
      {"loader/main.cpp:2", "includes ../../tests/fixture.h, outside src/"},
      {"screens/desk.h:1", "screens includes controller/app.h of controller"},
      {"sim/radio_sim.h:1", "sim includes common/trxcglo.h of common"},
  };
  EXPECT_EQ(check_tree(src), want);
}

TEST_F(PlantedTree, TheRigControlFolderIsItsOwnFloorWhenItComes) {
  write("rigctl/server.h", "#include \"screens/desk.h\"\n#include \"controller/app.h\"\n");
  write("screens/menu.h", "#include \"rigctl/server.h\"\n");
  const std::vector<Violation> want = {
      {"rigctl/server.h:2", "rigctl includes controller/app.h of controller"},
      {"screens/menu.h:1", "screens includes rigctl/server.h of rigctl"},
  };
  EXPECT_EQ(check_tree(src), want);
}

}  // namespace
