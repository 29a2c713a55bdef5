// Reading the configuration file and setting a table's options from it.
#include "platform/config_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/printable.h"

namespace rig::platform {
namespace {

// Finds, reads and parses the "key = value" configuration file and hands its settings to an option
// table's setters. set_from_run_config joins the steps: it chooses the file, read_config_file
// loads it within limits of type and size, parse_config splits it into entries with their line
// numbers, and set_from_config looks up each key and calls its setter. Errors travel as message
// text, empty meaning success. Entries are applied one by one, so an error midway leaves the
// earlier ones set. The two path functions work out where the default file lies.
constexpr std::size_t kMaxConfigBytes = 64 * 1024;

std::string_view trim(std::string_view s) {
  // The carriage return counts as blank so that files with CRLF line ends read the same;
  // parse_config has already cut at the newline.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The line without its comment.
std::string_view uncommented(std::string_view line) {
  // A '#' inside a word belongs to the value: "port = /dev/x#1" stays whole, while "port = /dev/x
  // # radio" is cut to "port = /dev/x ", whose last blank trim removes afterwards.
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
      return line.substr(0, i);
  return line;
}

std::string where(std::string_view file, int line) {
  return printable(file) + ":" + std::to_string(line) + ": ";
}

// A flag's value in the file: whether it is on, or none for a word that is
// neither.
std::optional<bool> yes_or_no(const std::string& v) {
  // The match is exact and in lower case, so "Yes" is neither and ends in an error.
  for (const char* yes : {"yes", "true", "on", "1"})
    if (v == yes) return true;
  for (const char* no : {"no", "false", "off", "0"})
    if (v == no) return false;
  return std::nullopt;
}

std::string keys_of(const OptionTable& table) {
  std::string keys;
  for (const OptionRow& row : table)
    if (row.in_config) keys += (keys.empty() ? "" : ", ") + std::string(row.name);
  return keys;
}

bool is_null_device(const struct stat& st) {
  // Compares device numbers, not names, so a symbolic link to the null device is recognised as
  // well.
  struct stat null {};
  return S_ISCHR(st.st_mode) && ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
         st.st_rdev == null.st_rdev;
}

}  // namespace

// Stops at the first malformed line, with error set and the entries before it still in the result.
// An empty text is valid and gives no entries.
ConfigFile parse_config(std::string_view text, std::string_view file) {
  ConfigFile c;
  c.found = true;
  // The mark some editors put first would otherwise be part of the first key.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int number = 0;
  while (!text.empty()) {
    ++number;
    const auto end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    // The test for npos matters: npos + 1 wraps to 0, so a last line without a newline would be
    // read again for ever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const std::string_view line = trim(uncommented(raw));
    if (line.empty()) continue;
    // The first '=' divides the line, so "a = b=c" has the key "a" and the value "b=c". An empty
    // value is let through here and left to the option's setter, but an empty key is an error.
    const auto eq = line.find('=');
    const std::string_view key = eq == std::string_view::npos ? line : trim(line.substr(0, eq));
    if (eq == std::string_view::npos || key.empty()) {
      c.error = where(file, number) + "'" + printable(line, 80) +
                "' is not a line of the form: key = value";
      return c;
    }
    c.entries.push_back({std::string(key), std::string(trim(line.substr(eq + 1))), number});
  }
  return c;
}

ConfigFile read_config_file(const std::string& path, bool required) {
  ConfigFile c;
  const std::string shown = printable(path);
  // Never waits: a FIFO or a device is refused before it is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // Saved at once because the stat call below can overwrite errno.
    const int err = errno;
    // The default file is passed over where it is not there, or where this
    // user cannot even tell (a home that is not its own, under sudo).
    struct stat st {};
    // Returns with found false and no error. A default file that stat can see but open may not
    // read, such as one with mode 000 in a reachable folder, is still reported, as is any failure
    // on a file that was named.
    if (!required && (err == ENOENT || err == ENOTDIR || ::stat(path.c_str(), &st) != 0)) return c;
    errno = err;
    c.error = "cannot read the configuration file " + shown + ": " + std::strerror(errno);
    return c;
  }
  struct stat st {};
  std::string text;
  std::string why;
  // Checks the open descriptor rather than the path, so the file examined is the one that is read.
  // Failures are gathered in why, which lets them share the close below.
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (is_null_device(st)) {
    // --config /dev/null: no settings at all, as the usual way to say so.
    ::close(fd);
    c.found = true;
    return c;
  } else if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
  } else if (static_cast<std::size_t>(st.st_size) > kMaxConfigBytes) {
    why = "larger than 64 KiB, not a configuration file";
  } else {
    char buf[4096];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      // A signal arrived before any data did; the read is simply tried again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::strerror(errno);
        break;
      }
      if (n == 0) break;
      text.append(buf, static_cast<std::size_t>(n));
      // Tested again while reading because the file can grow after fstat. Exactly 65536 bytes
      // pass; one more is refused.
      if (text.size() > kMaxConfigBytes) {
        why = "larger than 64 KiB, not a configuration file";
        break;
      }
    }
  }
  ::close(fd);
  if (!why.empty()) {
    c.error = "cannot read the configuration file " + shown + ": " + why;
    return c;
  }
  return parse_config(text, path);
}

std::string set_from_config(const OptionTable& table, const ConfigFile& config,
                            std::string_view file, std::span<const std::string_view> elsewhere) {
  // Entries run in file order, so when a key with a value is repeated, its setter runs again with
  // the later value.
  for (const ConfigEntry& e : config.entries) {
    const OptionRow* row = find_option(table, e.key);
    // A key that this table does not take from a file may still belong to another program sharing
    // the file. Those listed in elsewhere are skipped; the rest are errors, so a misspelt key is
    // noticed.
    if (!row || !row->in_config) {
      bool other = false;
      for (std::string_view k : elsewhere) other = other || k == e.key;
      if (other) continue;
      return where(file, e.line) + "unknown key '" + printable(e.key, 80) +
             "' (the keys are: " + keys_of(table) + ")";
    }
    std::string why;
    // A row without a value name is a flag. "yes" calls its setter with an empty string, while
    // "no" is accepted but calls nothing and leaves the field as it was.
    if (row->value.empty()) {
      const auto on = yes_or_no(e.value);
      if (!on)
        why = "takes yes or no, not '" + printable(e.value, 80) + "'";
      else if (*on && row->set)
        why = row->set("");
    } else if (row->set) {
      why = row->set(e.value);
    }
    // The setter's text continues the key, as in "rigdesk.conf:3: port needs a device name".
    if (!why.empty()) return where(file, e.line) + e.key + " " + why;
  }
  return "";
}

std::optional<std::string> config_path(const char* xdg_config_home, const char* home,
                                       std::string_view name) {
  const auto usable = [](const char* v) { return v != nullptr && *v != '\0'; };
  // A relative XDG_CONFIG_HOME is ignored and the home folder is tried: "conf" with the home
  // "/home/u" gives "/home/u/.config/" and the name.
  if (usable(xdg_config_home) && xdg_config_home[0] == '/')
    return std::string(xdg_config_home) + "/" + std::string(name);
  if (usable(home)) return std::string(home) + "/.config/" + std::string(name);
  return std::nullopt;
}

std::optional<std::string> this_process_config_path(std::string_view name) {
  const char* home = std::getenv("HOME");
  // Declared outside the block because home may point into it until the return. It copies pw_dir,
  // whose storage is the local buf. If the lookup fails it stays empty, which config_path treats
  // as no home.
  std::string from_passwd;
  if (home == nullptr || *home == '\0') {
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buf[4096];
    if (getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found && pw.pw_dir)
      from_passwd = pw.pw_dir;
    home = from_passwd.c_str();
  }
  return config_path(std::getenv("XDG_CONFIG_HOME"), home, name);
}

std::string set_from_run_config(const OptionTable& table, const ScannedArguments& scanned,
                                const std::optional<std::string>& default_file,
                                std::span<const std::string_view> elsewhere,
                                std::string& read_from) {
  // Naming a file with --config makes it required; the default one may be missing.
  const bool named = scanned.has("config");
  const std::optional<std::string> file = named ? scanned.value_of("config") : default_file;
  if (!file) return {};
  const ConfigFile config = read_config_file(*file, named);
  if (!config.error.empty()) return config.error;
  if (std::string why = set_from_config(table, config, *file, elsewhere); !why.empty()) return why;
  // Set only once every entry has been applied. A missing default file leaves read_from untouched,
  // while the null device counts as found and is recorded.
  if (config.found) read_from = *file;
  return {};
}

}  // namespace rig::platform
