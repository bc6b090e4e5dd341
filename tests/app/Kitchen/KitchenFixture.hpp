#pragma once
// The real app opened on the kitchen from its menu thumbnail, and the kitchen's objects by id.

#include <gtest/gtest.h>

#include <string>

#include "app/scene/Fun/KitchenScene.hpp"
#include "app/sceneWidgets/Kitchen/SpriteAnimation.hpp"
#include "support/AppHarness.hpp"

namespace apptest {

struct KitchenFixture {
  KitchenFixture() {
    h.toMenu();
    EXPECT_TRUE(h.tap("kitchen_game"));
    EXPECT_TRUE(h.advanceUntilScene(app::KitchenScene::kName));
  }
  app::KitchenScene* scene() {
    return dynamic_cast<app::KitchenScene*>(h.scenes().getScene(app::KitchenScene::kName));
  }
  app::kitchen::KitchenObject* object(const std::string& id) { return scene()->registry().getParent(id); }
  app::kitchen::SpriteAnimation* sprite(const std::string& id) {
    return dynamic_cast<app::kitchen::SpriteAnimation*>(object(id));
  }
  Harness h;
};

}  // namespace apptest
