#pragma once
// The hook that screen tests use to fail on any picture, sound or font the engine could not find:
// make a NoMissingAssets before opening screens; when it goes out of scope (or on check()) every
// "missing asset:" report since then fails the test, listing the names.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Assets.hpp"

namespace testsupport {

class NoMissingAssets {
 public:
  NoMissingAssets() { engine::Assets::instance().clearMissing(); }
  ~NoMissingAssets() { check(); }
  NoMissingAssets(const NoMissingAssets&) = delete;
  NoMissingAssets& operator=(const NoMissingAssets&) = delete;

  void check() {
    auto missing = engine::Assets::instance().missingReported();
    std::string list;
    for (const auto& m : missing) list += "\n  missing asset: " + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " asset(s) reported missing:" << list;
    engine::Assets::instance().clearMissing();
  }
};

}  // namespace testsupport
