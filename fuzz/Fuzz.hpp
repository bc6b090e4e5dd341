#pragma once
// Fuzz targets for every reader of outside input. Each file in targets/ holds one target:
//
//   PIMBOLO_FUZZ_TARGET(appdata) { ...feed data/size to the reader...; return 0; }
//
// Built with clang's libFuzzer (scripts/fuzz), each target is a fuzzer of its own; in the normal
// build all of them go into one replay tool that feeds every file of a target's corpus to it once
// (fuzz/corpus/NAME/), so that an input that once broke a reader stays in the test suite.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/native/NativeServices.hpp"

namespace app {
class Host;
}  // namespace app
namespace engine {
class Engine;
class Platform;
}  // namespace engine

namespace fuzz {

using Body = int (*)(const uint8_t* data, size_t size);
void registerTarget(const char* name, Body body);

inline std::string text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// One headless engine and recording platform for the whole process, on a documents folder and a
// resource folder (laid over the built-in ones) of its own.
class World {
 public:
  static World& get();
  engine::Engine& engine();
  engine::Platform& platform();
  const std::filesystem::path& documents() const { return docs_; }
  const std::filesystem::path& overlay() const { return overlay_; }

  // Empties the documents folder (and the overlay), then writes one file into it.
  void reset();
  void writeDocument(const std::string& name, const std::string& bytes);
  void writeResource(const std::string& name, const std::string& bytes);
  // Builds the app, runs its start-up on the virtual clock for ms, and takes it down again.
  void runApp(const engine::LaunchArgs& launch = {}, int64_t ms = 300);

 private:
  World();
  std::filesystem::path root_, docs_, overlay_;
  std::unique_ptr<app::Host> host_;
};

}  // namespace fuzz

#ifdef PIMBOLO_LIBFUZZER
#define PIMBOLO_FUZZ_TARGET(name)                                           \
  static int fuzzBody_##name(const uint8_t* data, size_t size);             \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
    return fuzzBody_##name(data, size);                                     \
  }                                                                         \
  static int fuzzBody_##name(const uint8_t* data, size_t size)
#else
#define PIMBOLO_FUZZ_TARGET(name)                               \
  static int fuzzBody_##name(const uint8_t* data, size_t size); \
  [[maybe_unused]] static const bool fuzzRegistered_##name =    \
      (fuzz::registerTarget(#name, fuzzBody_##name), true);     \
  static int fuzzBody_##name(const uint8_t* data, size_t size)
#endif
