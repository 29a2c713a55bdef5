// Looking up a data file by its DOS name.
#include "datafiles/find_file.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace rig::datafiles {
namespace {

// Folds ASCII letters only, whatever the locale; other bytes, such as those of UTF-8 names, must
// match exactly.
char fold(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return fold(x) == fold(y); });
}

// The error_code overload makes a missing or unreadable path count as no file instead of throwing;
// links are followed.
bool is_file(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

std::string dos_name(std::string_view name) {
  const auto dot = name.find('.');
  // Without a dot, npos takes the whole name, so trailing blanks go there too: "ABC  " gives
  // "ABC".
  std::string base(name.substr(0, dot));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (dot == std::string_view::npos) return base;
  return base + std::string(name.substr(dot));
}

std::optional<std::filesystem::path> find_data_file(const std::filesystem::path& dir,
                                                    std::string_view name) {
  const std::string wanted = dos_name(name);
  // A name is looked up in dir itself, never elsewhere.
  if (wanted.empty() || wanted == "." || wanted == ".." || wanted.find('/') != std::string::npos ||
      wanted.find('\0') != std::string::npos)
    return std::nullopt;
  const std::filesystem::path exact = dir / wanted;
  if (is_file(exact)) return exact;

  std::vector<std::string> matches;
  std::error_code ec;
  // Errors land in ec and end the scan without an exception: a missing folder gives no match, and
  // matches found before a failed step still count.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (same_ignoring_case(entry, wanted) && is_file(it->path())) matches.push_back(entry);
  }
  if (matches.empty()) return std::nullopt;
  // Directory order is unspecified, so sorting keeps the choice repeatable: "Trxc.mem" comes
  // before "trxc.mem".
  std::sort(matches.begin(), matches.end());
  return dir / matches.front();
}

}  // namespace rig::datafiles
