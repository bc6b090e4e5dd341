// Feeds every file of a corpus folder to one fuzz target, once: replay TARGET DIR.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "Fuzz.hpp"

namespace fuzz {
// Defined in World.cpp and filled before main() by the static initializers that
// PIMBOLO_FUZZ_TARGET puts into each target's file.
std::map<std::string, Body>& targets();
}

int main(int argc, char** argv) {
  auto& all = fuzz::targets();
  if (argc != 3 || !all.count(argv[1])) {
    std::fprintf(stderr, "usage: fuzz_replay TARGET CORPUS_DIR; targets:");
    for (auto& [name, body] : all) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  std::vector<std::filesystem::path> files;
  for (auto& entry : std::filesystem::recursive_directory_iterator(argv[2]))
    if (entry.is_regular_file()) files.push_back(entry.path());
  // Directory iteration has no specified order; sorting keeps runs repeatable.
  std::sort(files.begin(), files.end());
  // An empty corpus fails, so a run that tested nothing does not pass.
  if (files.empty()) {
    std::fprintf(stderr, "replay: no inputs in %s\n", argv[2]);
    return 1;
  }
  for (auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Printed before the call, so that if the target crashes the last line names the input.
    std::fprintf(stderr, "replay: %s\n", f.filename().c_str());
    all[argv[1]](reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("replay: %s: %zu inputs ran\n", argv[1], files.size());
  return 0;
}
