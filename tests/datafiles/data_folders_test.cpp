// Where data files are looked for: the folders from the environment and the
// program's path, and the order in which they are searched.
#include "datafiles/data_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "datafiles/find_file.h"

using namespace rig::datafiles;
namespace fs = std::filesystem;

namespace {

// A throwaway folder tree for one test. The test's name and the process id are in its path, so
// tests running at the same time in separate processes don't share files. The destructor removes
// it when the test's scope ends, also after a failed ASSERT.
struct Tree {
  fs::path root;
  Tree() {
    root = fs::temp_directory_path() /
           ("rig-folders-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    // A run that was killed may have left a tree under the same name, and its files would change
    // what the searches find.
    fs::remove_all(root);
    for (const char* d : {"cwd", "user", "prefix/bin", "prefix/share/rigdesk"})
      fs::create_directories(root / d);
  }
  ~Tree() { fs::remove_all(root); }
  // The parent folder must be one the constructor made: an ofstream creates no folders, and a
  // failed open goes unnoticed here.
  void file(const fs::path& p) { std::ofstream(root / p) << p.string() << "\r\n"; }
  // The current directory is set to a folder of the tree, so lookups don't depend on where the
  // test program was started.
  DataFolders folders() const {
    DataFolders f;
    f.current = root / "cwd";
    f.user = root / "user";
    f.installed = root / "prefix/share/rigdesk";
    return f;
  }
};

}  // namespace

TEST(DataFolders, UserFolderFromXdgDataHomeElseFromHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::optional<fs::path> user;
  };
  // An empty or relative first value counts as unset and the home folder is used instead; an empty
  // home counts as unset too, which leaves no user folder.
  const Case cases[] = {
      {"/data/ann", "/home/ann", fs::path("/data/ann/rigdesk")},
      {nullptr, "/home/ann", fs::path("/home/ann/.local/share/rigdesk")},
      {"", "/home/ann", fs::path("/home/ann/.local/share/rigdesk")},
      {"relative/data", "/home/ann", fs::path("/home/ann/.local/share/rigdesk")},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "", std::nullopt},
  };
  for (const Case& c : cases) {
    const DataFolders f = data_folders(c.xdg, c.home, std::nullopt);
    EXPECT_EQ(f.user, c.user) << (c.xdg ? c.xdg : "(unset)") << ' '
                              << (c.home ? c.home : "(unset)");
    EXPECT_EQ(f.backups(), c.user ? std::optional(*c.user / "backups") : std::nullopt);
  }
}

TEST(DataFolders, InstalledFolderIsShareRigdeskBesideTheProgramsBinFolder) {
  // The program's name and its bin folder are dropped and share/rigdesk is added: /usr/bin/memfill
  // gives /usr, then /usr/share/rigdesk.
  EXPECT_EQ(data_folders(nullptr, "/h", fs::path("/usr/bin/memfill")).installed,
            fs::path("/usr/share/rigdesk"));
  EXPECT_EQ(data_folders(nullptr, "/h", fs::path("/work/build/bin/rigdesk")).installed,
            fs::path("/work/build/share/rigdesk"));
  EXPECT_EQ(data_folders(nullptr, "/h", std::nullopt).installed, std::nullopt);
  const DataFolders f = data_folders("/x", "/h", fs::path("/opt/rig/bin/memfill"));
  EXPECT_EQ(f.search_order(), (std::vector<fs::path>{".", "/x/rigdesk", "/opt/rig/share/rigdesk"}));
  EXPECT_EQ(f.describe(), "., /x/rigdesk, /opt/rig/share/rigdesk");
}

TEST(DataFolders, TheCurrentDirectoryWinsThenTheUsersFolderThenTheInstalledOne) {
  Tree t;
  // One name is in all three folders, one in two and one only in the installed folder, so each
  // answer shows which folder won.
  t.file("prefix/share/rigdesk/TRXCPAK.MEM");
  t.file("prefix/share/rigdesk/TRXCDEF.MEM");
  t.file("prefix/share/rigdesk/TRXC2MR.DAT");
  t.file("user/trxcpak.mem");
  t.file("user/TRXC2MR.DAT");
  t.file("cwd/TRXC2MR.DAT");
  const DataFolders f = t.folders();
  EXPECT_EQ(find_in_folders(f, "TRXC2MR .DAT"), t.root / "cwd/TRXC2MR.DAT");
  // Folder order counts before letter case: the user's lower-case file wins over the installed one
  // whose name matches exactly.
  EXPECT_EQ(find_in_folders(f, "TRXCPAK .MEM"), t.root / "user/trxcpak.mem");
  EXPECT_EQ(find_in_folders(f, "TRXCDEF .MEM"), t.root / "prefix/share/rigdesk/TRXCDEF.MEM");
  EXPECT_EQ(find_in_folders(f, "TRXCFAX .MEM"), std::nullopt);

  // With both optional folders unset only cwd is left, and it holds just TRXC2MR.DAT, so the
  // installed TRXCDEF.MEM must not turn up.
  DataFolders none = f;
  none.user.reset();
  none.installed.reset();
  EXPECT_EQ(find_in_folders(none, "TRXCDEF .MEM"), std::nullopt);
}

TEST(DataFolders, ThisTestProgramFindsTheSampleFilesTheBuildCopiedBesideItsBinFolder) {
  const DataFolders f = this_process_data_folders();
  // ASSERT, not EXPECT, because the lines below dereference the optional.
  ASSERT_TRUE(f.installed);
  EXPECT_EQ(f.installed->filename(), "rigdesk");
  EXPECT_TRUE(find_data_file(*f.installed, "TRXCDEF .MEM")) << f.installed->string();
}
