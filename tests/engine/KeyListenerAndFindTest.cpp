#include <gtest/gtest.h>

#include <sstream>

#include "engine/Engine.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/headless/Driver.hpp"

using namespace engine;

namespace {
EngineOptions headless() {
  EngineOptions o;
  o.headless = true;
  return o;
}
}  // namespace

TEST(KeyListeners, EachGoesWithItsOwnSubscriptionOnly) {
  std::vector<std::string> got;
  Subscription outlives;
  {
    Files files{{}, {}};
    Engine e(headless(), files);
    auto a = e.addKeyListener([&](const KeyEvent& k) { return got.push_back("a:" + k.name), false; });
    auto b = e.addKeyListener([&](const KeyEvent& k) { return got.push_back("b:" + k.name), false; });
    e.injectKey({"back", true});
    a.reset();
    a.reset();
    EXPECT_EQ(e.keyListenerCount(), 1u);
    e.injectKey({"x", true});
    {
      auto moved = std::move(b);  // the registration moves with the handle
      EXPECT_FALSE(b);
      e.injectKey({"y", true});
    }
    EXPECT_EQ(e.keyListenerCount(), 0u);
    e.injectKey({"z", true});
    outlives = e.addKeyListener([](const KeyEvent&) { return false; });
  }
  outlives.reset();  // the engine is gone: nothing to undo, and no harm
  EXPECT_EQ(got, (std::vector<std::string>{"a:back", "b:back", "b:x", "b:y"}));
}

TEST(FindShownById, TakesTheTopmostShownOneAndTapidTapsItsCentre) {
  Files files{{}, {}};
  Engine e(headless(), files);
  auto below = make<Rect>(&e.stage(), 100, 100);
  below->id = "item";
  below->setPosition(100, 100);
  auto hiddenGroup = make<Group>(&e.stage());
  auto inHidden = make<Rect>(hiddenGroup.get(), 50, 50);
  inHidden->id = "item";
  hiddenGroup->isVisible = false;
  auto top = make<Rect>(&e.stage(), 40, 20);
  top->id = "item";
  top->setPosition(300, 200);
  EXPECT_EQ(findShownById(e.stage(), "item"), top.get());
  top->alpha = 0;
  EXPECT_EQ(findShownById(e.stage(), "item"), below.get());
  EXPECT_EQ(findShownById(e.stage(), "none"), nullptr);

  int taps = 0;
  float tx = 0, ty = 0;
  below->addTouchListener([&](const TouchEvent& ev) {
    if (ev.phase == TouchEvent::Ended) ++taps, tx = ev.x, ty = ev.y;
    return true;
  });
  std::ostringstream out;
  HeadlessDriver d(e, out);
  EXPECT_EQ(d.runLine("tapid item"), "");
  EXPECT_EQ(taps, 1);
  EXPECT_FLOAT_EQ(tx, 100);
  EXPECT_FLOAT_EQ(ty, 100);
  EXPECT_NE(d.runLine("tapid none"), "");
}
