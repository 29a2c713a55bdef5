#include "wire_exchanges.h"

#include <cstdio>

#include "link/exchange.h"

namespace rig::testing {

std::string hex(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  for (std::uint8_t b : bytes) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", b);
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

std::vector<WireExchange> wire_exchanges(const std::vector<platform::WireByte>& log) {
  // Bytes the program sent, with their times: ten per exchange that got its
  // echo (command, acknowledgement), five for one that did not.
  std::vector<platform::WireByte> sent;
  for (const auto& b : log)
    if (b.to_radio) sent.push_back(b);
  std::vector<WireExchange> out;
  const std::vector<std::uint8_t> ack{0, 0, 0, 0, 0x0B};
  std::size_t i = 0;
  while (i + 5 <= sent.size()) {
    WireExchange x;
    for (std::size_t k = 0; k < 5; ++k) x.frame.push_back(sent[i + k].byte);
    i += 5;
    bool acked = false;
    if (i + 5 <= sent.size()) {
      std::vector<std::uint8_t> next;
      for (std::size_t k = 0; k < 5; ++k) next.push_back(sent[i + k].byte);
      // An acknowledgement follows its command's echo 55 ms after the
      // command's last byte; a new command comes later.
      acked = next == ack && sent[i].at - sent[i - 1].at == platform::ms(10 + 3 * link::kEchoWait);
    }
    if (acked) {
      const platform::Instant last_ack = sent[i + 4].at;
      i += 5;
      if (i < sent.size()) {
        const auto whole_bytes = [](platform::Duration gap) {
          return gap >= platform::Duration{0} && gap <= platform::ms(3 * 86) &&
                 gap % platform::ms(3) == platform::Duration{0};
        };
        const auto gap = sent[i].at - last_ack - platform::ms(10);
        if (whole_bytes(gap)) {
          x.asked = static_cast<int>(gap / platform::ms(3));
        } else {
          for (const auto quiet_gap : {link::kQuietGap, link::kAdapterQuietGap}) {
            const auto quiet = gap - quiet_gap;
            if (!whole_bytes(quiet)) continue;
            x.asked = static_cast<int>(quiet / platform::ms(3));
            x.short_reply = true;
            break;
          }
        }
      }
    }
    out.push_back(x);
  }
  return out;
}

}  // namespace rig::testing
