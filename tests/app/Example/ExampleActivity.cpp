#include "ExampleActivity.hpp"

#include "app/Services.hpp"
#include "app/game/Game.hpp"
#include "app/game/GameController.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/display/Text.hpp"

namespace app::example {

namespace {
ActivitySceneParams form() {
  ActivitySceneParams p;
  p.contentStarts = ContentStart::OnShowDid;
  // Home leaves to the activity's level map when its record names one, otherwise to the menu.
  p.home = HomeAction::GameplayBackScene;
  return p;
}
}  // namespace

ExampleActivity::ExampleActivity(Services& services) : ActivityScene(services, form()) {}

void ExampleActivity::buildBackground() {
  // A real activity names its picture in form() (p.background) and in its manifest.
  const Geometry& geo = services().geometry;
  auto bg = engine::make<engine::Rect>(view.get(), geo._WC, geo._HC);
  bg->id = "background";
  bg->setFillColor({0.9f, 0.95f, 1, 1});
  bg->setPosition(geo._w, geo._h);
}

void ExampleActivity::buildContent(const engine::SceneOptions&) {
  buildRound();
}

void ExampleActivity::buildRound() {
  ++rounds_;
  content().removeAllChildren();
  const Geometry& geo = services().geometry;
  GamePtr game = services().GameController->getCurrentGame();
  auto label =
      engine::make<engine::Text>(&content(), services().engine.fonts(),
                                 game ? "level " + std::to_string(game->getCurrentLevel()) : "", "", 26);
  label->id = "example_level";
  label->setPosition(geo._w, geo._h - 120);
  auto star = engine::make<engine::Rect>(&content(), 120, 120, 24);
  star->id = kStar;
  star->setFillColor({1, 0.8f, 0.1f, 1});
  star->setPosition(geo._w, geo._h + 40);
  star->addTapListener([this](const engine::TapEvent&) {
    // The celebration runs; then the next level's round is built here, or, after the last level,
    // the navigation controller leaves the scene.
    celebrateThenNextRound([this] { buildRound(); });
    return true;
  });
}

}  // namespace app::example
