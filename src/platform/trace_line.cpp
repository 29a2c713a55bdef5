// --trace: writes every byte that passes on the wrapped line with its time and
// direction, one CAT exchange per output line.
#include "platform/trace_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rig::platform {

std::FILE* open_trace_file(const std::string& path, std::string& why) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    why = errno == ENXIO ? "it is a FIFO that no program reads" : std::strerror(errno);
    return nullptr;
  }
  // From here on it is written to as any file is.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "w");
  if (!f) {
    why = std::strerror(errno);
    ::close(fd);
  }
  return f;
}

TraceLine::TraceLine(SerialLine& inner, const Scheduler& sched, std::FILE* out)
    : inner_(inner), sched_(sched), out_(out) {
  // Received bytes are traced from the start, whether or not a sink is set yet.
  inner_.set_sink([this](std::uint8_t b) {
    note(false, b);
    if (sink_) sink_(b);
  });
}

TraceLine::~TraceLine() {
  inner_.set_sink({});
  finish();
}

std::error_code TraceLine::finish() {
  if (line_open_) check(std::fputc('\n', out_) == EOF);
  line_open_ = false;
  check(std::fflush(out_) == EOF);
  return error_;
}

void TraceLine::check(bool failed) {
  if (failed && !error_) error_ = std::error_code(errno, std::generic_category());
}

void TraceLine::send(std::uint8_t byte) {
  note(true, byte);
  inner_.send(byte);
}

void TraceLine::set_sink(Sink sink) {
  sink_ = std::move(sink);
}

void TraceLine::begin_exchange(std::string_view command) {
  if (line_open_) check(std::fputc('\n', out_) == EOF);
  check(std::fprintf(out_, "%.*s:", static_cast<int>(command.size()), command.data()) < 0);
  line_open_ = true;
  // One flush per exchange: a trace of a run that is killed still shows
  // everything up to the exchange in hand.
  check(std::fflush(out_) == EOF);
  inner_.begin_exchange(command);
}

void TraceLine::remark_exchange(std::string_view remark) {
  check(std::fprintf(out_, "%s%.*s", line_open_ ? " " : "", static_cast<int>(remark.size()),
                     remark.data()) < 0);
  line_open_ = true;
  inner_.remark_exchange(remark);
}

void TraceLine::note(bool to_radio, std::uint8_t byte) {
  const auto us = sched_.now().count();
  check(std::fprintf(out_, "%s%lld.%03lld%c%02X", line_open_ ? " " : "",
                     static_cast<long long>(us / 1000), static_cast<long long>(us % 1000),
                     to_radio ? '>' : '<', byte) < 0);
  line_open_ = true;
}

}  // namespace rig::platform
