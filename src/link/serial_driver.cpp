// The receive ring and the paced sender.
#include "link/serial_driver.h"

#include <algorithm>

namespace rig::link {

void INCOMING(LinkStatusBlock& g, std::uint8_t byte) {
  g.LASTSAVED = successor(g.LASTSAVED);
  g.BUFFER[static_cast<std::size_t>(g.LASTSAVED)] = byte;
  ++g.UNREAD;
}

void SETUPSERIALPORT(const Port& p) {
  p.g.LASTREAD = 0;
  p.g.LASTSAVED = 0;
  p.g.UNREAD = 0;
  // A radio may be in the middle of an answer to whoever had the port
  // before: the line counts as busy from here until it has been quiet.
  p.g.RECEIVED_AT = p.sched.now();
  LinkStatusBlock& ring = p.g;
  platform::Scheduler& sched = p.sched;
  p.line.set_sink([&ring, &sched](std::uint8_t b) {
    INCOMING(ring, b);
    ring.RECEIVED_AT = sched.now();
  });
}

void COMMEXITPROC(const Port& p) {
  p.line.set_sink({});
}

std::uint8_t INCHAR(LinkStatusBlock& g) {
  g.LASTREAD = successor(g.LASTREAD);
  --g.UNREAD;
  return g.BUFFER[static_cast<std::size_t>(g.LASTREAD)];
}

void check_line(const Port& p) {
  if (p.line.lost()) {
    std::string why = p.line.lost_reason();
    throw PortLost(why.empty() ? "line lost" : why);
  }
}

void OUTCHAR(const Port& p, char ch) {
  check_line(p);
  p.line.send(static_cast<std::uint8_t>(ch));
}

void SENDSTRING(const Port& p, std::string_view inst, int sus) {
  inst = inst.substr(0, std::min(inst.size(), kMaxSend));
  for (char ch : inst) {
    OUTCHAR(p, ch);
    p.sched.pause(platform::ms(kByteGapMs));
    check_line(p);
  }
  p.sched.pause(platform::ms(std::int64_t{kPerReplyMs} * std::max(sus, 0)));
  check_line(p);
}

void FLUSHBUFFER(LinkStatusBlock& g) {
  g.LASTREAD = 0;
  g.LASTSAVED = 0;
  g.UNREAD = 0;
  g.BUFFER.fill(0);
}

}  // namespace rig::link
