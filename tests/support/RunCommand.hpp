#pragma once
// Runs a shell command line of the test's own making and collects what it prints.

#include <cstdio>
#include <string>

namespace testsupport {

// The command's standard output; status gets pclose's result (-1 when it could not start).
inline std::string runCommand(const std::string& command, int& status) {
  std::string out;
  status = -1;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  status = pclose(p);
  return out;
}

}  // namespace testsupport
