// Whole-file writes: a new file never takes the place of anything already at
// its path (a file, a link), a replacement is whole, and a failure leaves no
// half-written file behind.
#include "datafiles/file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

using namespace rig::datafiles;
namespace fs = std::filesystem;

namespace {

// The folders fsync() was called on, by device and inode: this test program
// puts its own fsync in front of the C library's, which it then calls.
std::vector<std::pair<dev_t, ino_t>> g_synced_folders;

}  // namespace

extern "C" int fsync(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
    g_synced_folders.push_back({st.st_dev, st.st_ino});
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

bool folder_synced(const fs::path& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return false;
  for (const auto& [dev, ino] : g_synced_folders)
    if (dev == st.st_dev && ino == st.st_ino) return true;
  return false;
}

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

// A new file's name, and a replacement's rename, last a power cut only once
// the folder is synced too: both ways sync it.
TEST(WriteFile, TheFolderIsSyncedAfterANewFileAndAfterAReplacement) {
  for (const Replace replace : {Replace::No, Replace::Yes}) {
    SCOPED_TRACE(replace == Replace::No ? "new file" : "replacement");
    Dir d;
    fs::create_directories(d.path / "backups");
    g_synced_folders.clear();
    ASSERT_TRUE(write_file(d.path / "backups/TRXC-1.MEM", "x\r\n", replace).ok());
    EXPECT_TRUE(folder_synced(d.path / "backups"));
    EXPECT_FALSE(folder_synced(d.path));
  }
}
