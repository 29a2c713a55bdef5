// Line reading for the data files.
#include "datafiles/text_file.h"

namespace rig::datafiles {

std::unique_ptr<TextFile> TextFile::open(const std::filesystem::path& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  return std::make_unique<TextFile>(f);
}

TextFile::~TextFile() {
  if (f_) std::fclose(f_);
}

std::string TextFile::read_line(std::size_t max) {
  std::string line;
  if (eof_ || !f_) return line;
  std::size_t length = 0;  // of the whole line, however long
  bool last_cr = false;
  for (;;) {
    const int c = std::getc(f_);
    if (c == EOF) {
      eof_ = true;
      break;
    }
    if (c == '\n') break;
    if (line.size() < max) line.push_back(static_cast<char>(c));
    ++length;
    last_cr = (c == '\r');
  }
  // The CR of a CR LF (or of a last line ending in CR) is not part of the
  // line; when it stood past max it was never taken.
  if (last_cr && length <= max) line.pop_back();
  // A last line that ends in LF leaves nothing behind it.
  if (!eof_) {
    const int next = std::getc(f_);
    if (next == EOF)
      eof_ = true;
    else
      std::ungetc(next, f_);
  }
  return line;
}

}  // namespace rig::datafiles
