#pragma once
// Opens a screen the way the developer tools' shortcut does, from the quiet menu, and runs the
// clock until it shows: the screens that only those shortcuts reach are tested this way.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/utilities/test.hpp"
#include "support/AppHarness.hpp"

namespace apptest {

// The screen named `name` once it shows (null, with a failure, if it does not within `frames`).
// `dev` keeps the developer module alive for the test, as the running app does.
template <class S>
S* openFromDeveloperTools(Harness& h, std::unique_ptr<app::DeveloperModule>& dev, const std::string& name,
                          int frames = 100) {
  dev = std::make_unique<app::DeveloperModule>(*h.engine);
  EXPECT_EQ(dev->run(name), "");
  auto shown = [&] { return dynamic_cast<S*>(h.scenes().getScene(name)); };
  for (int i = 0; i < frames && !shown(); ++i) h.advance(1);
  EXPECT_NE(shown(), nullptr) << h.scene();
  return shown();
}

}  // namespace apptest
