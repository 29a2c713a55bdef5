// Fuzz target: a client's bytes through the rig-control protocol's line
// framer, request parser and reply writer. Checks, beside the absence of a
// crash: the lines do not depend on how the bytes were cut into reads; no
// line is longer than the limit or holds a line end; a line gives its
// commands in order, Bad alone exactly when it holds a NUL or ran past the
// limit, nothing after an unknown name or a quit; a command is Ok only with
// an argument count it takes, each argument a word (the rest of the line for
// the commands that take it); every reply is whole lines ending in "RPRT n"
// or in the values asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "rigctl/line_framer.h"
#include "rigctl/reply.h"
#include "rigctl/request.h"

using namespace rig::rigctl;

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

std::vector<Line> frame_in_chunks(std::string_view bytes, std::size_t chunk) {
  LineFramer f;
  std::vector<Line> out;
  for (std::size_t i = 0; i < bytes.size(); i += chunk) f.feed(bytes.substr(i, chunk), out);
  f.finish(out);
  return out;
}

bool has_blank(const std::string& s) {
  return s.find(' ') != std::string::npos || s.find('\t') != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte says how the rest is cut into reads.
  const std::size_t chunk = 1 + data[0] % 64;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::vector<Line> whole = frame_in_chunks(bytes, bytes.size() + 1);
  const std::vector<Line> cut = frame_in_chunks(bytes, chunk);
  check(whole.size() == cut.size());
  for (std::size_t i = 0; i < whole.size(); ++i) {
    check(whole[i].text == cut[i].text && whole[i].too_long == cut[i].too_long);
    check(whole[i].text.size() <= kMaxLine);
    check(whole[i].text.find_first_of("\r\n") == std::string::npos);
    check(!whole[i].too_long || whole[i].text.empty());
  }

  using S = Request::Status;
  for (const Line& line : whole) {
    const std::vector<Request> requests =
        line.too_long ? std::vector<Request>{{S::Bad, nullptr, {}, 0}} : parse_line(line.text);
    const bool has_nul = line.text.find('\0') != std::string::npos;
    if (has_nul || line.too_long) check(requests.size() == 1 && requests[0].status == S::Bad);
    for (std::size_t k = 0; k < requests.size(); ++k) {
      const Request& r = requests[k];
      const bool last = k + 1 == requests.size();
      check((r.status == S::Bad) == (has_nul || line.too_long));
      if (r.status == S::Unknown) check(last && !r.command);
      if (r.status == S::Ok || r.status == S::BadArguments) {
        check(r.command != nullptr);
        if (r.command->kind == Kind::Quit) check(last);
        for (const std::string& a : r.args)
          check(!a.empty() && (r.command->max_args == kRestOfLine || !has_blank(a)));
        const int n = static_cast<int>(r.args.size());
        check(r.command->max_args == kRestOfLine ? n <= 1 : n <= r.command->max_args);
        check((r.status == S::Ok) == (n >= r.command->min_args));
        // Too few words is only ever the end of the line.
        if (r.status == S::BadArguments) check(last);
      }

      // A get's two values, and a failure, in the form the command asked for.
      const Outcome values{err::OK, {{"Key", "value"}, {"Other", "1"}}, {}};
      const Outcome failed{err::TIMEOUT, {}, {}};
      const std::string ok = write_reply(r, values);
      const std::string bad = write_reply(r, failed);
      check(!ok.empty() && ok.back() == '\n' && !bad.empty() && bad.back() == '\n');
      if (!r.extended()) {
        check(ok == "value\n1\n");
        check(bad == "RPRT -5\n");
      } else {
        check(bad.size() >= 8 && bad.compare(bad.size() - 8, 8, "RPRT -5\n") == 0);
        check(ok.size() >= 7 && ok.compare(ok.size() - 7, 7, "RPRT 0\n") == 0);
        check(ok.find(std::string("Key: value") + r.separator) != std::string::npos);
      }
    }
  }
  return 0;
}
