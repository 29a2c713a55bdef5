// Whole-file writes: a new file never takes the place of anything already at
// its path (a file, a link), a replacement is whole, and a failure leaves no
// half-written file behind.
#include "datafiles/file_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

using namespace rig::datafiles;
namespace fs = std::filesystem;

namespace {

struct Dir {
  fs::path path;
  Dir() {
    path = fs::temp_directory_path() /
           ("rig-writer-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Dir() { fs::remove_all(path); }
  std::string read(const fs::path& p) const {
    std::ifstream in(path / p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void file(const fs::path& p, const std::string& text) const {
    std::ofstream(path / p, std::ios::binary) << text;
  }
};

}  // namespace

TEST(WriteFile, ANewFileIsWrittenOnlyWhereNothingIsAndAReplacementIsWhole) {
  Dir d;
  EXPECT_TRUE(write_file(d.path / "A.MEM", "one\r\n", Replace::No).ok());
  EXPECT_EQ(d.read("A.MEM"), "one\r\n");

  const Written again = write_file(d.path / "A.MEM", "two\r\n", Replace::No);
  EXPECT_TRUE(again.exists);
  EXPECT_FALSE(again.ok());
  EXPECT_EQ(d.read("A.MEM"), "one\r\n");

  // A link is not followed: what it points at stays as it was.
  d.file("target", "keep");
  fs::create_symlink(d.path / "target", d.path / "LINK.MEM");
  EXPECT_FALSE(write_file(d.path / "LINK.MEM", "x", Replace::No).ok());
  EXPECT_EQ(d.read("target"), "keep");
  fs::create_symlink(d.path / "nowhere", d.path / "DANGLING.MEM");
  EXPECT_FALSE(write_file(d.path / "DANGLING.MEM", "x", Replace::No).ok());
  EXPECT_FALSE(fs::exists(d.path / "nowhere"));

  EXPECT_TRUE(write_file(d.path / "A.MEM", "three\r\n", Replace::Yes).ok());
  EXPECT_EQ(d.read("A.MEM"), "three\r\n");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(d.path)) ++entries;
  EXPECT_EQ(entries, 4);  // no temporary file left beside them
}

TEST(WriteFile, AFileThatCannotBeWrittenSaysWhyAndLeavesNothing) {
  Dir d;
  const Written w = write_file(d.path / "missing/A.MEM", "x", Replace::No);
  EXPECT_FALSE(w.ok());
  EXPECT_FALSE(w.exists);
  EXPECT_NE(w.error.find("missing/A.MEM: "), std::string::npos) << w.error;
  EXPECT_FALSE(write_file(d.path / "missing/B.MEM", "x", Replace::Yes).ok());

  EXPECT_EQ(make_folders(d.path / "a/b/c"), "");
  EXPECT_EQ(fs::status(d.path / "a/b").permissions() & fs::perms::all, fs::perms::owner_all);
  d.file("plain", "x");
  EXPECT_NE(make_folders(d.path / "plain"), "");
}
