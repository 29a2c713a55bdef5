// Whole-file writes with POSIX calls: O_EXCL for a new file, a temporary file
// and rename() for a replacement; every write checked, the file and then its
// folder synced before success.
#include "datafiles/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rig::datafiles {
namespace {

std::string why(const std::filesystem::path& p, int err) {
  return p.string() + ": " + std::strerror(err);
}

// 0 or the errno of the first failure.
int write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return errno;
  return 0;
}

int finish(int fd, std::string_view text) {
  int err = write_all(fd, text);
  if (::close(fd) != 0 && err == 0) err = errno;
  return err;
}

// A new name in a folder (a file made, a rename) outlasts a power cut only
// once the folder itself is synced. 0 or the errno of a failed sync; a
// folder that cannot be opened for it (one we may write but not read) is
// left as it is.
int sync_folder(const std::filesystem::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  int err = 0;
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) err = errno;
  ::close(fd);
  return err;
}

}  // namespace

std::string make_folders(const std::filesystem::path& dir) {
  std::filesystem::path p;
  for (const auto& part : dir) {
    p /= part;
    if (::mkdir(p.c_str(), 0700) != 0 && errno != EEXIST) return why(p, errno);
  }
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return why(dir, errno);
  if (!S_ISDIR(st.st_mode)) return dir.string() + " is not a folder";
  return {};
}

Written write_file(const std::filesystem::path& path, std::string_view text, Replace replace) {
  Written w{path, {}, false};
  if (replace == Replace::No) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      w.exists = (errno == EEXIST);
      w.error = w.exists ? path.string() + " exists" : why(path, errno);
      return w;
    }
    int err = finish(fd, text);
    if (err == 0) err = sync_folder(path.parent_path());
    if (err != 0) {
      ::unlink(path.c_str());
      w.error = why(path, err);
    }
    return w;
  }

  std::string tmp = path.string() + ".tmp-XXXXXX";
  const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) {
    w.error = why(path, errno);
    return w;
  }
  ::fchmod(fd, 0644);
  int err = finish(fd, text);
  if (err == 0 && ::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(tmp.c_str());
    w.error = why(path, err);
    return w;
  }
  // The new file stands in place; a folder that cannot be synced leaves it
  // there, said.
  if (const int sync = sync_folder(path.parent_path())) w.error = why(path.parent_path(), sync);
  return w;
}

}  // namespace rig::datafiles
