#include "rigctl/request.h"

#include <cctype>

namespace rig::rigctl {

namespace {

bool blank(char c) {
  return c == ' ' || c == '\t';
}

// Punctuation that stands for something else in a command's place: the
// long-name backslash, help, get_info, a comment, reset.
bool extended_marker(char c) {
  return std::ispunct(static_cast<unsigned char>(c)) && c != '\\' && c != '?' && c != '_' &&
         c != '#' && c != '*';
}

// Reads the line from left to right.
class Reader {
 public:
  explicit Reader(std::string_view line) : s_(line) {}

  void skip_blanks() {
    while (i_ < s_.size() && blank(s_[i_])) ++i_;
  }
  bool done() const { return i_ >= s_.size(); }
  char peek() const { return s_[i_]; }
  char take() { return s_[i_++]; }
  // The next word, blanks before it skipped; empty at the end of the line.
  std::string_view word() {
    skip_blanks();
    const std::size_t from = i_;
    while (i_ < s_.size() && !blank(s_[i_])) ++i_;
    return s_.substr(from, i_ - from);
  }
  // The rest of the line, blanks before it skipped.
  std::string_view rest() {
    skip_blanks();
    const std::string_view r = s_.substr(i_);
    i_ = s_.size();
    return r;
  }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace

std::vector<Request> parse_line(std::string_view line) {
  using S = Request::Status;
  std::vector<Request> out;
  if (line.find('\0') != std::string_view::npos) {
    out.push_back({S::Bad, nullptr, {}, 0});
    return out;
  }
  Reader in(line);
  for (;;) {
    in.skip_blanks();
    if (in.done() || in.peek() == '#') break;
    Request r;
    if (extended_marker(in.peek())) {
      const char c = in.take();
      r.separator = c == '+' ? '\n' : c;
      in.skip_blanks();
    }
    if (!in.done()) {
      if (in.peek() == '\\') {
        in.take();
        r.command = find_long(in.word());
      } else {
        r.command = find_short(in.take());
      }
    }
    if (!r.command) {
      // What follows an unknown name is no command of ours either.
      r.status = S::Unknown;
      out.push_back(std::move(r));
      break;
    }
    const Command& c = *r.command;
    if (c.max_args == kRestOfLine) {
      if (const std::string_view rest = in.rest(); !rest.empty()) r.args.emplace_back(rest);
    } else {
      while (static_cast<int>(r.args.size()) < c.max_args) {
        const std::string_view w = in.word();
        if (w.empty()) break;
        r.args.emplace_back(w);
      }
    }
    if (static_cast<int>(r.args.size()) < c.min_args) r.status = S::BadArguments;
    const bool quit = c.kind == Kind::Quit;
    out.push_back(std::move(r));
    if (quit) break;
  }
  return out;
}

}  // namespace rig::rigctl
