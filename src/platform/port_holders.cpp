// Finding the holders of a device through procfs: the open file descriptors
// of each process we may see, and the flock table.
#include "platform/port_holders.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace rig::platform {
namespace {

bool all_digits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string command_name(const std::filesystem::path& proc, pid_t pid) {
  std::ifstream in(proc / std::to_string(pid) / "comm");
  std::string name;
  std::getline(in, name);
  return name;
}

// Any descriptor of the process open on the character device rdev.
bool has_open(const std::filesystem::path& fd_dir, dev_t rdev) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(fd_dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    struct stat st {};
    if (::stat(it->path().c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == rdev)
      return true;
  }
  return false;
}

}  // namespace

std::vector<pid_t> lockers_in(std::string_view proc_locks, dev_t dev, ino_t ino) {
  // "1: FLOCK  ADVISORY  WRITE 1234 00:05:85 0 EOF"; a blocked waiter's line
  // has "->" after the number and is no holder.
  std::vector<pid_t> pids;
  std::istringstream lines{std::string(proc_locks)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    std::string id, type, kind, access, pid, file;
    if (!(f >> id >> type)) continue;
    if (type == "->") continue;
    if (!(f >> kind >> access >> pid >> file)) continue;
    unsigned major = 0, minor = 0;
    unsigned long long inode = 0;
    if (std::sscanf(file.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3) continue;
    if (!all_digits(pid)) continue;
    if (::makedev(major, minor) == dev && inode == ino)
      pids.push_back(static_cast<pid_t>(std::stol(pid)));
  }
  return pids;
}

std::vector<PortHolder> holders_of(const std::string& path, const std::filesystem::path& proc) {
  struct stat dev {};
  if (::stat(path.c_str(), &dev) != 0 || !S_ISCHR(dev.st_mode)) return {};
  std::vector<pid_t> pids;

  std::error_code ec;
  for (std::filesystem::directory_iterator it(proc, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!all_digits(name)) continue;
    if (has_open(it->path() / "fd", dev.st_rdev)) pids.push_back(std::stoi(name));
  }

  // A lock stays with the open file when the process that took it has gone
  // and left the file to another (flock(1) does so): that lock still holds
  // the port, though its pid names nobody now.
  std::ifstream locks(proc / "locks");
  std::stringstream text;
  text << locks.rdbuf();
  bool orphan_lock = false;
  for (pid_t p : lockers_in(text.str(), dev.st_dev, dev.st_ino)) {
    if (std::filesystem::exists(proc / std::to_string(p), ec))
      pids.push_back(p);
    else
      orphan_lock = true;
  }

  std::sort(pids.begin(), pids.end());
  pids.erase(std::unique(pids.begin(), pids.end()), pids.end());
  std::vector<PortHolder> out;
  for (pid_t p : pids)
    if (p != ::getpid()) out.push_back({p, command_name(proc, p)});
  if (out.empty() && orphan_lock) out.push_back({0, ""});
  return out;
}

std::string describe_holders(const std::vector<PortHolder>& holders) {
  std::string out;
  for (const auto& h : holders) {
    if (!out.empty()) out += ", ";
    if (h.pid == 0)
      out += "another program";
    else
      out += (h.name.empty() ? "a process" : h.name) + " (pid " + std::to_string(h.pid) + ")";
  }
  return out;
}

}  // namespace rig::platform
