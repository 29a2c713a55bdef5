// The terminal's key decoder fed bytes and times from the input: the first
// byte picks UTF-8 or not, then each pair is a delay in milliseconds and a
// byte from the terminal. Checks that every key comes out whole (a NUL is
// always followed by its scan code, never by another NUL or nothing), that
// no byte makes more than one extended key's worth, that a pending ESC or
// sequence always times out by its deadline, and that plain printable text
// passes through unchanged however it is timed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/key_decoder.h"

using namespace rig::platform;

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

std::vector<std::uint8_t> drain(KeyQueue& q) {
  std::vector<std::uint8_t> out;
  while (q.key_waiting()) out.push_back(q.read_key());
  return out;
}

// Every NUL starts a two-byte key whose second byte is a scan code.
void check_whole_keys(const std::vector<std::uint8_t>& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] != 0) continue;
    check(i + 1 < keys.size());
    check(keys[i + 1] != 0);
    ++i;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  KeyDecoderOptions opts;
  opts.utf8 = (data[0] & 1) != 0;

  KeyQueue q;
  KeyDecoder dec(q, opts);
  Instant now{0};
  std::size_t fed = 0;
  std::vector<std::uint8_t> printable;
  std::vector<Instant> printable_at;
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    now += ms(data[i]);
    dec.feed(data[i + 1], now);
    ++fed;
    if (auto d = dec.deadline()) check(*d >= now);
    printable.push_back(static_cast<std::uint8_t>(' ' + data[i + 1] % 95));
    printable_at.push_back(now);
  }
  // Whatever is pending goes out by its deadline.
  if (auto d = dec.deadline()) {
    dec.tick(*d);
    check(!dec.deadline());
  }
  const std::vector<std::uint8_t> keys = drain(q);
  check_whole_keys(keys);
  check(keys.size() <= 2 * fed);

  // Printable ASCII is itself, byte for byte, at any pace.
  KeyQueue pq;
  KeyDecoder plain(pq, opts);
  for (std::size_t i = 0; i < printable.size(); ++i) plain.feed(printable[i], printable_at[i]);
  check(!plain.deadline());
  check(drain(pq) == printable);
  return 0;
}
