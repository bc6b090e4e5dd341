#pragma once
// One activity of a test catalogue, on the real app and the virtual clock: the menu reached and
// quiet, the activity opened from its thumbnail, driver lines run against the engine, and the clock
// run until something holds. Each activity's tests derive their own fixture from it and add what
// only that activity needs.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/headless/Driver.hpp"
#include "engine/input/Touch.hpp"
#include "support/AppHarness.hpp"

namespace apptest {

class ActivityFixture {
 public:
  // A catalogue of one shown row holding the activities given, each with `levels` levels.
  ActivityFixture(const std::string& row, const std::vector<std::string>& activities, int levels,
                  std::map<std::string, std::string> resources = {})
      : h(options(row, activities, levels, std::move(resources))) {
    h.toMenu();
    h.quietMenu();
  }

  // Taps the thumbnail and waits for the scene change; the scene when it is the one named.
  template <class SceneType>
  SceneType* openScene(const std::string& thumbnail, const std::string& sceneName) {
    EXPECT_TRUE(h.tapAndSettle(thumbnail));
    return dynamic_cast<SceneType*>(h.scenes().getScene(sceneName));
  }
  // A driver line; empty when it did what it says, else the line's complaint.
  std::string run(const std::string& line) {
    std::ostringstream out;
    engine::HeadlessDriver d(*h.engine, out);
    return d.runLine(line);
  }
  // The same, with what the line printed on the way appended.
  std::string runPrinting(const std::string& line) {
    std::ostringstream out;
    engine::HeadlessDriver d(*h.engine, out);
    return d.runLine(line) + out.str();
  }
  // Runs the clock in 10 ms steps until cond holds; false when it still does not after maxMs.
  bool until(const std::function<bool()>& cond, engine::Ms maxMs = 20000) {
    for (engine::Ms t = 0; t < maxMs; t += 10) {
      if (cond()) return true;
      h.advance(10);
    }
    return cond();
  }
  // Runs the clock in 1 ms steps until cond holds; the time it took, or -1 after maxMs.
  engine::Ms msUntil(const std::function<bool()>& cond, engine::Ms maxMs = 20000) {
    for (engine::Ms t = 0; t <= maxMs; ++t) {
      if (cond()) return t;
      h.advance(1);
    }
    return -1;
  }
  // How many times the sound was started.
  size_t plays(const std::string& name) {
    size_t n = 0;
    for (auto& p : h.audio().plays()) n += p.name == name;
    return n;
  }
  void touch(engine::TouchEvent::Phase phase, float x, float y) { h.engine->touch().inject(phase, x, y, 0); }
  // Stops the controller and runs the clock on: nothing it started may fire, sound or report after.
  template <class Controller>
  void stopAndExpectSilence(Controller& c, engine::Ms watchMs = 60000) {
    const int reported = c.roundsReported();
    c.stop();
    const size_t sounds = h.audio().plays().size();
    h.advance(watchMs);
    EXPECT_EQ(c.roundsReported(), reported);
    EXPECT_EQ(h.audio().plays().size(), sounds);
    EXPECT_EQ(h.engine->runtime().liveCountsUnder(c).total(), 0u);
  }

  Harness h;

 private:
  static HarnessOptions options(const std::string& row, const std::vector<std::string>& activities,
                                int levels, std::map<std::string, std::string> resources) {
    HarnessOptions o;
    o.catalogue = catalogue({{row, activities}}, levels);
    o.resources = std::move(resources);
    return o;
  }
};

}  // namespace apptest
