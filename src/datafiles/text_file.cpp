// Line reading for the data files.
#include "datafiles/text_file.h"

#include <cerrno>

namespace rig::datafiles {
namespace {

// How often a long line looks for a stop request, in bytes.
constexpr std::size_t kStopCheckBytes = 64 * 1024;

}  // namespace

std::unique_ptr<TextFile> TextFile::open(const std::filesystem::path& path, std::error_code* why) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    if (why) *why = std::error_code(errno, std::generic_category());
    return nullptr;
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
