// Pimbolo's entry point: reads the command line, makes the engine, and runs either the window's
// loop or a headless script.

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/Engine.hpp"
#include "engine/headless/Driver.hpp"

namespace {

bool parseSize(const std::string& s, int& w, int& h) {
  return std::sscanf(s.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

void usage() {
  std::fprintf(stderr,
               "usage: pimbolo [--headless] [--size WxH] [--script FILE] [--resources DIR]\n");
}

}  // namespace

int main(int argc, char** argv) {
  engine::EngineOptions opts;
  std::string script;
  std::vector<std::filesystem::path> pack;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--headless") {
      opts.headless = true;
    } else if (a == "--size") {
      if (!parseSize(value(), opts.width, opts.height)) {
        std::fprintf(stderr, "--size takes WIDTHxHEIGHT in pixels\n");
        return 2;
      }
    } else if (a == "--script") {
      script = value();
    } else if (a == "--resources") {
      pack.push_back(value());
    } else if (a == "--help" || a == "-h") {
      usage();
      return 0;
    } else {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      usage();
      return 2;
    }
  }
  if (!pack.empty()) {
    pack.push_back(PIMBOLO_GENERATED_RESOURCES);
    pack.push_back(PIMBOLO_SOURCE_RESOURCES);
    opts.resourceDirs = pack;
  }
  engine::Engine e(opts);
  if (!script.empty()) {
    engine::HeadlessDriver driver(e, std::cout);
    return driver.runFile(script);
  }
  if (e.headless()) {
    std::fprintf(stderr, "headless without a script: nothing to do\n");
    return 0;
  }
  return e.run();
}
