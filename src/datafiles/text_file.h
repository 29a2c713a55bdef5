// A data file read line by line the way the loaders read it: the first so
// many characters of a line, the rest of the line skipped. Lines end in CR LF
// or LF; a CR just before the LF is not part of the line. Every other byte,
// NUL and bytes above 127 included, is read as a character. Nothing in a file
// can make a read fail: at end of file a line reads as empty.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "common/pstring.h"

namespace rig::datafiles {

class TextFile {
 public:
  // nullptr when the file cannot be opened for reading.
  static std::unique_ptr<TextFile> open(const std::filesystem::path& path);
  // Takes over an open stream (a test's fmemopen, say) and closes it.
  explicit TextFile(std::FILE* f) : f_(f) {}
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // The first max characters of the next line; the stream then stands at the
  // start of the line after it.
  std::string read_line(std::size_t max);
  template <std::size_t M>
  void read_line(PString<M>& into) {
    into.assign(read_line(M));
  }

  bool eof() const { return eof_; }

 private:
  std::FILE* f_;
  bool eof_ = false;
};

}  // namespace rig::datafiles
