// Who holds a serial device, found without opening it (opening a port raises
// DTR and RTS, which can key a transmitter): the processes with the device
// open that this user may look at, and every process holding a flock on it
// (/proc/locks names them all, whoever owns them).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rig::platform {

struct PortHolder {
  pid_t pid = 0;     // 0: a lock whose owner cannot be named
  std::string name;  // the process's command name, "" when it cannot be read

  bool operator==(const PortHolder&) const = default;
};

// The holders of the device at path, by pid, this process left out. proc is
// where procfs is mounted.
std::vector<PortHolder> holders_of(const std::string& path,
                                   const std::filesystem::path& proc = "/proc");

// The pids of /proc/locks lines that lock the file with this device number
// (the file system's) and inode.
std::vector<pid_t> lockers_in(std::string_view proc_locks, dev_t dev, ino_t ino);

// "minicom (pid 4242)", several joined with ", "; "another program" for a
// lock whose owner cannot be named.
std::string describe_holders(const std::vector<PortHolder>& holders);

}  // namespace rig::platform
