// Line reading for the data files.
#include "datafiles/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rig::datafiles {
namespace {

// How often a long line looks for a stop request, in bytes.
constexpr std::size_t kStopCheckBytes = 64 * 1024;

// What open() says of a FIFO, a device or a socket: the system has no
// error number for it.
class NotRegularCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "data file"; }
  std::string message(int) const override {
    return "not a regular file (a FIFO, a device or a socket)";
  }
};

const std::error_category& not_regular_category() {
  static const NotRegularCategory c;
  return c;
}

}  // namespace

std::unique_ptr<TextFile> TextFile::open(const std::filesystem::path& path, std::error_code* why) {
  const auto fail = [why](int err) {
    if (why) *why = std::error_code(err, std::generic_category());
    return nullptr;
  };
  // Opened without waiting and looked at before it is read: a FIFO would
  // wait for a writer for ever, a directory or a device is no data file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fail(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return fail(err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    if (why)
      *why = S_ISDIR(st.st_mode) ? std::make_error_code(std::errc::is_a_directory)
                                 : std::error_code(1, not_regular_category());
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    const int err = errno;
    ::close(fd);
    return fail(err);
  }
  return std::make_unique<TextFile>(f);
}

TextFile::~TextFile() {
  if (f_) std::fclose(f_);
}

void TextFile::end_of_file() {
  eof_ = true;
  if (std::ferror(f_)) read_error_ = std::error_code(errno, std::generic_category());
}

std::string TextFile::read_line(std::size_t max) {
  std::string line;
  if (eof_ || !f_) return line;
  ++lines_;
  std::size_t length = 0;  // of the whole line, however long
  for (;;) {
    const int c = std::getc(f_);
    if (c == EOF) {
      end_of_file();
      break;
    }
    if (c == '\n') break;
    if (c == '\r') {
      const int next = std::getc(f_);
      if (next == EOF)
        end_of_file();
      else if (next != '\n')
        std::ungetc(next, f_);
      break;
    }
    if (++length > kMaxLineBytes) {
      overlong_line_ = lines_;
      eof_ = true;
      return {};
    }
    if (stops_ && length % kStopCheckBytes == 0) stops_->check_stop();
    if (line.size() < max) line.push_back(static_cast<char>(c));
  }
  // A last line that ends in a line end leaves nothing behind it.
  if (!eof_) {
    const int next = std::getc(f_);
    if (next == EOF)
      end_of_file();
    else
      std::ungetc(next, f_);
  }
  return line;
}

}  // namespace rig::datafiles
