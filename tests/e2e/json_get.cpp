// json_get: prints the value at a JSON pointer in a file, for the end-to-end
// scripts (strings bare, everything else as JSON). Exits 1 if it is not there.
//
// usage: json_get FILE POINTER...
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: json_get FILE POINTER...\n";
    return 64;
  }
  std::ifstream in(argv[1]);
  nlohmann::json doc;
  try {
    in >> doc;
  } catch (const std::exception& e) {
    std::cerr << "json_get: " << argv[1] << ": " << e.what() << "\n";
    return 65;
  }
  for (int i = 2; i < argc; ++i) {
    try {
      const auto& v = doc.at(nlohmann::json::json_pointer(argv[i]));
      std::cout << (v.is_string() ? v.get<std::string>() : v.dump()) << "\n";
    } catch (const std::exception& e) {
      std::cerr << "json_get: " << argv[i] << ": " << e.what() << "\n";
      return 1;
    }
  }
  return 0;
}
