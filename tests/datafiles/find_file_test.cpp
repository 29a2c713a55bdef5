// Finding a data file by its DOS name in a directory.
#include "datafiles/find_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

using namespace rig::datafiles;
namespace fs = std::filesystem;

namespace {

struct Dir {
  fs::path path;
  Dir() {
    path = fs::temp_directory_path() /
           ("rig-find-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Dir() { fs::remove_all(path); }
  // The name may hold a subfolder, but that folder must exist already.
  void file(const std::string& name) { std::ofstream(path / name) << "x\n"; }
};

}  // namespace

TEST(FindDataFile, AnExactNameWinsOverOneThatDiffersInCase) {
  Dir d;
  // Three spellings side by side need a file system that tells upper from lower case. Each lookup
  // must return the spelling asked for, whatever order the directory lists them in.
  d.file("trxcpak.mem");
  d.file("TRXCPAK.MEM");
  d.file("TrxcPak.Mem");
  EXPECT_EQ(find_data_file(d.path, "TRXCPAK.MEM"), d.path / "TRXCPAK.MEM");
  EXPECT_EQ(find_data_file(d.path, "trxcpak.mem"), d.path / "trxcpak.mem");
}

TEST(FindDataFile, ANameThatDiffersOnlyInCaseIsFound) {
  Dir d;
  d.file("trxcpak.mem");
  EXPECT_EQ(find_data_file(d.path, "TRXCPAK.MEM"), d.path / "trxcpak.mem");
  // Both rules apply together: the blank is dropped first, then case is ignored.
  EXPECT_EQ(find_data_file(d.path, "TRXCPAK .MEM"), d.path / "trxcpak.mem");
  EXPECT_EQ(find_data_file(d.path, "TRXCDEF.MEM"), std::nullopt);
}

TEST(FindDataFile, BlanksBeforeTheDotAreDroppedAsDosDropsThem) {
  // A seven-letter name is padded with a blank to eight places before the dot; a name without
  // blanks comes back unchanged.
  EXPECT_EQ(dos_name("TRXCDEF .MEM"), "TRXCDEF.MEM");
  EXPECT_EQ(dos_name("TRXC2MR .MEM"), "TRXC2MR.MEM");
  EXPECT_EQ(dos_name("TRXC.MEM"), "TRXC.MEM");
  Dir d;
  d.file("TRXCDEF.MEM");
  EXPECT_EQ(find_data_file(d.path, "TRXCDEF .MEM"), d.path / "TRXCDEF.MEM");
}

TEST(FindDataFile, OnlyRegularFilesInTheDirectoryItselfAreFound) {
  Dir d;
  fs::create_directory(d.path / "TRXCDIR.MEM");
  fs::create_directory(d.path / "sub");
  d.file("sub/TRXCSUB.MEM");
  // A directory doesn't count even when its name matches, and a name with a slash isn't followed
  // into the subfolder although the file is there. A missing folder gives nullopt, not an
  // exception.
  EXPECT_EQ(find_data_file(d.path, "TRXCDIR.MEM"), std::nullopt);
  EXPECT_EQ(find_data_file(d.path, "sub/TRXCSUB.MEM"), std::nullopt);
  EXPECT_EQ(find_data_file(d.path, ".."), std::nullopt);
  EXPECT_EQ(find_data_file(d.path / "missing", "TRXCDEF.MEM"), std::nullopt);
}
