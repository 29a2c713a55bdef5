// --trace: writes every byte that passes on the wrapped line with its time and
// direction, one CAT exchange per output line.
#include "platform/trace_line.h"

namespace rig::platform {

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
  if (line_open_) std::fputc('\n', out_);
  std::fflush(out_);
}

void TraceLine::send(std::uint8_t byte) {
  note(true, byte);
  inner_.send(byte);
}

void TraceLine::set_sink(Sink sink) {
  sink_ = std::move(sink);
}

void TraceLine::begin_exchange(std::string_view command) {
  if (line_open_) std::fputc('\n', out_);
  std::fprintf(out_, "%.*s:", static_cast<int>(command.size()), command.data());
  line_open_ = true;
  // One flush per exchange: a trace of a run that is killed still shows
  // everything up to the exchange in hand.
  std::fflush(out_);
  inner_.begin_exchange(command);
}

void TraceLine::remark_exchange(std::string_view remark) {
  std::fprintf(out_, "%s%.*s", line_open_ ? " " : "", static_cast<int>(remark.size()),
               remark.data());
  line_open_ = true;
  inner_.remark_exchange(remark);
}

void TraceLine::note(bool to_radio, std::uint8_t byte) {
  const auto us = sched_.now().count();
  std::fprintf(out_, "%s%lld.%03lld%c%02X", line_open_ ? " " : "",
               static_cast<long long>(us / 1000), static_cast<long long>(us % 1000),
               to_radio ? '>' : '<', byte);
  line_open_ = true;
}

}  // namespace rig::platform
