/*
 * Writes stderr lines under a process-wide mutex; printable compares bytes as unsigned, so UTF-8
 * letters survive while control bytes become '?'.
 */
#include "engine/platform/Console.hpp"

#include <cstdio>
#include <mutex>

namespace engine {

void consoleLine(const std::string& line) {
  static std::mutex m;
  std::lock_guard<std::mutex> lock(m);
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

std::string printable(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return text;
}

}  // namespace engine
