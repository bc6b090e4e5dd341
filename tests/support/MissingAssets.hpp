#pragma once
// The hook that screen tests use to fail on any picture, sound or font the engine could not find:
// make a NoMissingAssets on the run's Files; when it goes out of scope (or on check()) every
// "missing asset:" report on those files since they were made (or since the last check) fails the
// test, listing the names.

#include <gtest/gtest.h>

#include <string>

#include "engine/files/Files.hpp"

namespace testsupport {

class NoMissingAssets {
 public:
  explicit NoMissingAssets(const engine::Files& files) : files_(files) {}
  ~NoMissingAssets() { check(); }
  NoMissingAssets(const NoMissingAssets&) = delete;
  NoMissingAssets& operator=(const NoMissingAssets&) = delete;

  void check() {
    auto missing = files_.missingReported();
    std::string list;
    for (const auto& m : missing) list += "\n  missing asset: " + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " asset(s) reported missing:" << list;
    files_.clearMissing();
  }

 private:
  const engine::Files& files_;
};

}  // namespace testsupport
