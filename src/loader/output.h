// Where memfill's console output goes. On a terminal it behaves as the DOS
// loader did: a cleared screen, one progress line rewritten in place with a
// carriage return, the blinking alarm at column 58 of row 8. Anywhere else
// (a pipe, a file, a log) it writes plain lines, one per channel, with no
// escape sequences, and the alarm as a line on stderr.
#pragma once

#include <cstdio>
#include <string_view>
#include <system_error>

#include "loader/ansi_cells.h"
#include "render/tones.h"

namespace rig::loader {

class LoaderOutput {
 public:
  virtual ~LoaderOutput() = default;
  // The first write to the output (stdout) that failed, or none. A reader
  // that left (EPIPE: memfill | head) is no failure: it asked for no more.
  std::error_code write_error() const { return write_error_; }
  virtual void clear_screen() = 0;
  // A whole line ("DataFile: TRXCPAK.MEM").
  virtual void line(std::string_view text) = 0;
  // The channel's progress line ("Loading 146.52000 MHz. to memory 3").
  virtual void progress(std::string_view text) = 0;
  // A line of its own beside the progress ("Bad echo from radio").
  virtual void notice(std::string_view text) = 0;
  // One line on stderr (a lost port, a stop).
  virtual void error(std::string_view text) = 0;
  // A failed exchange: shown as a notice and, so that a run whose output goes
  // elsewhere still tells it, logged as a line on stderr (where stderr is not
  // the terminal that shows it already).
  virtual void failure(std::string_view shown, std::string_view logged) = 0;
  // The frequency-error alarm, with its tones and its 2 s; detail says which
  // channel where there is no screen to blink on.
  virtual void frequency_alarm(render::Sound sound, std::string_view detail) = 0;
  // The run is over: an open progress line is ended.
  virtual void finish() = 0;

 protected:
  // Writes s to f at once; a failure on the output is kept for write_error().
  void put(std::FILE* f, std::string_view s, bool is_output);

 private:
  std::error_code write_error_;
};

class TerminalOutput final : public LoaderOutput {
 public:
  // err_is_terminal: stderr goes to the terminal too.
  TerminalOutput(std::FILE* out, std::FILE* err, bool err_is_terminal = true)
      : out_(out), err_(err), err_is_terminal_(err_is_terminal), cells_(out) {}
  void clear_screen() override;
  void line(std::string_view text) override;
  void progress(std::string_view text) override;
  void notice(std::string_view text) override;
  void error(std::string_view text) override;
  void failure(std::string_view shown, std::string_view logged) override;
  void frequency_alarm(render::Sound sound, std::string_view detail) override;
  void finish() override;

 private:
  void end_progress();
  std::FILE* out_;
  std::FILE* err_;
  bool err_is_terminal_;
  AnsiCellWriter cells_;
  bool progress_open_ = false;
};

class PlainOutput final : public LoaderOutput {
 public:
  PlainOutput(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}
  void clear_screen() override {}
  void line(std::string_view text) override;
  void progress(std::string_view text) override { line(text); }
  void notice(std::string_view text) override { line(text); }
  void error(std::string_view text) override;
  void failure(std::string_view shown, std::string_view logged) override;
  void frequency_alarm(render::Sound sound, std::string_view detail) override;
  void finish() override {}

 private:
  std::FILE* out_;
  std::FILE* err_;
};

}  // namespace rig::loader
