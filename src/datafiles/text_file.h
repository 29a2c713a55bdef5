// A data file read line by line the way the loaders read it: the first so
// many characters of a line, the rest of the line skipped. Lines end in CR LF,
// LF or a lone CR (old Macintosh files); the line end is not part of the line.
// Every other byte, NUL and bytes above 127 included, is read as a character.
// At end of file a line reads as empty.
//
// Reading is bounded: a line that runs on past kMaxLineBytes (no data file
// comes near it: this is a file with no line ends, a device, a huge sparse
// file) ends the reading of the file there, as if it ended; so does a read
// error. Both are kept for the caller to report.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "common/pstring.h"
#include "platform/scheduler.h"

namespace rig::datafiles {

constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

// The DOS end-of-file byte (Ctrl-Z). DOS editors and copies put it after
// the last line; the file ends where it stands, for each reader of them.
constexpr char kDosEndOfFile = '\x1A';

class TextFile {
 public:
  // nullptr when the file cannot be opened for reading, or is not a regular
  // file (a directory, a FIFO that would wait for a writer, a device); why,
  // when given, then says what the system said, or which of those it is.
  static std::unique_ptr<TextFile> open(const std::filesystem::path& path,
                                        std::error_code* why = nullptr);
  // Takes over an open stream (a test's fmemopen, say) and closes it.
  explicit TextFile(std::FILE* f) : f_(f) {}
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Reading a long line checks for a stop request now and then, through
  // this scheduler (StopRequested passes out of read_line()).
  void check_stops_with(const platform::Scheduler& sched) { stops_ = &sched; }

  // The first max characters of the next line; the stream then stands at the
  // start of the line after it.
  std::string read_line(std::size_t max);
  template <std::size_t M>
  void read_line(PString<M>& into) {
    into.assign(read_line(M));
  }

  bool eof() const { return eof_; }
  // Lines read so far (counting the one that ended the reading).
  int lines_read() const { return lines_; }
  // The number (from 1) of the line that ran past kMaxLineBytes, or 0.
  int overlong_line() const { return overlong_line_; }
  // The error that ended the reading early, if one did.
  std::error_code read_error() const { return read_error_; }

 private:
  void end_of_file();

  std::FILE* f_;
  const platform::Scheduler* stops_ = nullptr;
  bool eof_ = false;
  int lines_ = 0;
  int overlong_line_ = 0;
  std::error_code read_error_;
};

}  // namespace rig::datafiles
