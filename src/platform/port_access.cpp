// Access to a serial device: the check and the advice, from the device node's
// mode and group and the groups of this user.
#include "platform/port_access.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace rig::platform {
namespace {

std::string name_of_group(gid_t gid) {
  std::vector<char> buf(4096);
  group g{};
  group* found = nullptr;
  if (::getgrgid_r(gid, &g, buf.data(), buf.size(), &found) == 0 && found) return found->gr_name;
  return std::to_string(gid);
}

bool process_has_group(gid_t gid) {
  if (::getegid() == gid) return true;
  const int n = ::getgroups(0, nullptr);
  if (n <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(n));
  const int got = ::getgroups(n, groups.data());
  return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

// The user is in the group by the group database (usermod -aG has been run),
// though this process, started before, does not have it.
bool joined_since_login(gid_t gid) {
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found) return false;
  int n = 64;
  std::vector<gid_t> groups(static_cast<std::size_t>(n));
  if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &n) < 0) {
    groups.resize(static_cast<std::size_t>(n));
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &n) < 0) return false;
  }
  groups.resize(static_cast<std::size_t>(n));
  return std::find(groups.begin(), groups.end(), gid) != groups.end() && !process_has_group(gid);
}

}  // namespace

bool may_open(const std::string& path) {
  return ::access(path.c_str(), R_OK | W_OK) == 0;
}

std::string permission_advice(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return "join the group 'dialout' (sudo usermod -aG dialout $USER) and log in again";
  if ((st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP)) {
    const std::string grp = name_of_group(st.st_gid);
    if (joined_since_login(st.st_gid))
      return "you are in the group '" + grp +
             "', but this login began before you joined it: " + "log out and in again";
    return "join the group '" + grp + "' (sudo usermod -aG " + grp + " $USER) and log in again";
  }
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  return std::string("its mode is ") + mode +
         ", so no group may use it; ask the administrator for access";
}

}  // namespace rig::platform
