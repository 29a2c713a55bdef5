// memfill's two kinds of console.
#include "loader/output.h"

#include <cerrno>
#include <string>

#include "common/messages.h"
#include "platform/scheduler.h"

namespace rig::loader {
namespace {

constexpr int kAlarmCol = 58;
constexpr int kAlarmRow = 8;

}  // namespace

void LoaderOutput::put(std::FILE* f, std::string_view s, bool is_output) {
  errno = 0;
  const bool written = std::fwrite(s.data(), 1, s.size(), f) == s.size();
  const bool flushed = std::fflush(f) == 0;
  if (written && flushed) return;
  const int err = errno != 0 ? errno : EIO;
  std::clearerr(f);
  if (is_output && !write_error_ && err != EPIPE)
    write_error_ = std::error_code(err, std::generic_category());
}

void TerminalOutput::clear_screen() {
  put(out_, "\x1b[H\x1b[2J", true);
}

void TerminalOutput::line(std::string_view text) {
  put(out_, std::string(text) + "\n", true);
  progress_open_ = false;
}

void TerminalOutput::progress(std::string_view text) {
  // The cursor stands at the end of the last progress line: back to its
  // start, blanks over it all, then the new text, or a shorter line would
  // keep the last one's tail ("memory 98").
  put(out_, "\r" + std::string(37, ' ') + "\r" + std::string(text), true);
  progress_open_ = true;
}

void TerminalOutput::notice(std::string_view text) {
  put(out_, "\n" + std::string(text) + "\n", true);
  progress_open_ = false;
}

void TerminalOutput::end_progress() {
  if (progress_open_) put(out_, "\n", true);
  progress_open_ = false;
}

void TerminalOutput::error(std::string_view text) {
  end_progress();
  put(err_, std::string(text) + "\n", false);
}

void TerminalOutput::failure(std::string_view shown, std::string_view logged) {
  notice(shown);
  if (!err_is_terminal_) put(err_, std::string(logged) + "\n", false);
}

void TerminalOutput::frequency_alarm(render::Sound sound, std::string_view) {
  try {
    render::ERRORALARM_AT(cells_, sound, msg::FREQERR, kAlarmCol, kAlarmRow);
  } catch (const platform::StopRequested&) {
    // Stopped while it stands: blank it all the same, or it would blink on
    // in the terminal after we have gone.
    cells_.SCREENWRITE(std::string(msg::FREQERR.size(), ' '), kAlarmCol, kAlarmRow,
                       render::kBlankAttr);
    throw;
  }
}

void TerminalOutput::finish() {
  end_progress();
}

void PlainOutput::line(std::string_view text) {
  put(out_, std::string(text) + "\n", true);
}

void PlainOutput::error(std::string_view text) {
  put(err_, std::string(text) + "\n", false);
}

void PlainOutput::failure(std::string_view shown, std::string_view logged) {
  line(shown);
  put(err_, std::string(logged) + "\n", false);
}

void PlainOutput::frequency_alarm(render::Sound sound, std::string_view detail) {
  put(err_, "memfill: Frequency error: " + std::string(detail) + "\n", false);
  NoCells none;
  render::ERRORALARM_AT(none, sound, msg::FREQERR, kAlarmCol, kAlarmRow);
}

}  // namespace rig::loader
