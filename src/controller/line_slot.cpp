/*
 * Passes calls on to whichever line is held and answers for itself when there is none: sends are
 * dropped and the line counts as lost. The sink is kept here, so a line attached later delivers to
 * the same receiver.
 */
#include "controller/line_slot.h"

namespace rig::controller {

void LineSlot::attach(std::unique_ptr<platform::SerialLine> line) {
  // Detached first, because the assignment below destroys the old line.
  if (line_) line_->set_sink({});
  line_ = std::move(line);
  if (line_) line_->set_sink(sink_);
}

void LineSlot::send(std::uint8_t byte) {
  if (line_) line_->send(byte);
}

void LineSlot::set_sink(Sink sink) {
  sink_ = std::move(sink);
  if (line_) line_->set_sink(sink_);
}

bool LineSlot::lost() const {
  return !line_ || line_->lost();
}

std::string LineSlot::lost_reason() const {
  if (!line_) return "no port open";
  return line_->lost_reason();
}

void LineSlot::begin_exchange(std::string_view command) {
  if (line_) line_->begin_exchange(command);
}

void LineSlot::remark_exchange(std::string_view remark) {
  if (line_) line_->remark_exchange(remark);
}

void LineSlot::end_exchange(const platform::ExchangeReport& report) {
  if (line_) line_->end_exchange(report);
}

}  // namespace rig::controller
