/*
 * Compares a screen's dump with a stored file as whole strings first, and splits both into rows
 * only to report a mismatch.
 */
#include "golden.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace rig::screens::testing {

namespace {
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}
}  // namespace

std::string golden_mismatch(const platform::Screen& screen, const std::string& name) {
  const std::string path = std::string(RIG_GOLDEN_DIR) + "/" + name;
  const std::string dump = screen.dump();
  // Only the variable's presence counts, so even RIG_UPDATE_GOLDEN=0 rewrites the file.
  if (std::getenv("RIG_UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << dump;
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return "no golden file " + path;
  std::stringstream want;
  want << in.rdbuf();
  if (want.str() == dump) return {};
  const auto got = lines(dump), expected = lines(want.str());
  // Filled before the rows are compared, so texts that differ only in a final newline still return
  // non-empty.
  std::string diff = name + " differs:\n";
  for (std::size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
    // A row past the end of the shorter text counts as empty.
    const std::string g = i < got.size() ? got[i] : "", e = i < expected.size() ? expected[i] : "";
    if (g != e)
      diff += "row " + std::to_string(i + 1) + " want |" + e + "|\n       got  |" + g + "|\n";
  }
  return diff;
}

}  // namespace rig::screens::testing
