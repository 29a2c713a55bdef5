// The data folders and the lookup of a data file through them.
#include "datafiles/data_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "datafiles/find_file.h"

namespace rig::datafiles {
namespace {

namespace fs = std::filesystem;

bool usable(const char* v) {
  return v != nullptr && *v != '\0';
}

std::optional<fs::path> user_folder(const char* xdg_data_home, const char* home) {
  // A relative XDG_DATA_HOME is passed over, as the XDG specification asks, and HOME decides
  // instead.
  if (usable(xdg_data_home) && fs::path(xdg_data_home).is_absolute())
    return fs::path(xdg_data_home) / "rigdesk";
  if (usable(home)) return fs::path(home) / ".local" / "share" / "rigdesk";
  return std::nullopt;
}

}  // namespace

std::vector<fs::path> DataFolders::search_order() const {
  std::vector<fs::path> order{current};
  if (user) order.push_back(*user);
  if (installed) order.push_back(*installed);
  return order;
}

std::string DataFolders::describe() const {
  std::string s;
  for (const fs::path& p : search_order()) {
    if (!s.empty()) s += ", ";
    s += p.string();
  }
  return s;
}

std::optional<fs::path> DataFolders::backups() const {
  if (!user) return std::nullopt;
  return *user / "backups";
}

DataFolders data_folders(const char* xdg_data_home, const char* home,
                         const std::optional<fs::path>& program) {
  DataFolders f;
  f.user = user_folder(xdg_data_home, home);
  // /usr/bin/rigdesk gives /usr/bin/../share/rigdesk, normalized as text alone to
  // /usr/share/rigdesk; a bare program name has no parent and leaves installed unset.
  if (program && program->has_parent_path())
    f.installed = (program->parent_path() / ".." / "share" / "rigdesk").lexically_normal();
  return f;
}

DataFolders this_process_data_folders() {
  const char* home = std::getenv("HOME");
  std::string from_passwd;
  // An unset or empty HOME falls back to the password entry; if that fails too, home is null and
  // only XDG_DATA_HOME can give a user folder.
  if (!usable(home)) {
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buf[4096];
    if (getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found && usable(pw.pw_dir))
      from_passwd = pw.pw_dir;
    // home may point into from_passwd, which must therefore outlive the data_folders call below.
    home = from_passwd.empty() ? nullptr : from_passwd.c_str();
  }
  std::optional<fs::path> program;
  std::error_code ec;
  // A link that cannot be read sets ec instead of throwing, and the installed folder is left out.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) program = exe;
  return data_folders(std::getenv("XDG_DATA_HOME"), home, program);
}

// The first folder holding the name wins, so a file in current hides its namesake in the user or
// installed folder.
std::optional<fs::path> find_in_folders(const DataFolders& folders, std::string_view name) {
  for (const fs::path& dir : folders.search_order())
    if (auto p = find_data_file(dir, name)) return p;
  return std::nullopt;
}

}  // namespace rig::datafiles
