#pragma once
// The built binary run headless on a driver script, with its own documents folder, and the scene
// changes it printed.

#include <sstream>
#include <string>
#include <vector>

#include "support/RunCommand.hpp"
#include "support/TempDir.hpp"

namespace testsupport {

// A script of the test data's app folder, by its file name; with `settings`, the app reads its
// settings from that file.
inline ProgramRun runAppScript(const TempDir& docs, const std::string& script,
                               const std::string& settings = "") {
  std::vector<std::string> args{PIMBOLO_BINARY, "--headless", "--documents", docs.path().string()};
  if (!settings.empty()) args.insert(args.end(), {"--settings", settings});
  args.insert(args.end(), {"--script", std::string(PIMBOLO_TEST_DATA) + "/app/" + script});
  return runProgram(args);
}

// The "scene: " lines of a run's output, one per line.
inline std::string sceneLines(const std::string& out) {
  std::istringstream in(out);
  std::string line, kept;
  while (std::getline(in, line))
    if (line.rfind("scene: ", 0) == 0) kept += line + "\n";
  return kept;
}

}  // namespace testsupport
