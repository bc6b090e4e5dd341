/*
 * Builds simple working screens for activities and level maps out of rectangles and text. One
 * scene class serves three kinds: the spec handed over by the small factory functions decides
 * whether the content is a round with a win button, a bare label or a grid of levels. Both content
 * builders ask GameController for the current game when they run, so the screen follows whichever
 * game is set then. A level tap writes the chosen level into that game before routing on.
 */
#include "app/scene/PlaceholderScene.hpp"

#include "app/Services.hpp"
#include "app/game/Game.hpp"
#include "app/game/GameController.hpp"
#include "app/utilities/ButtonUtility.hpp"
#include "app/utilities/SoundController.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/display/Text.hpp"
#include "engine/scene/SceneManager.hpp"

namespace app {

using Kind = PlaceholderSpec::Kind;
using Home = PlaceholderSpec::Home;

std::unique_ptr<engine::Scene> standInActivity(Services& s) {
  return std::make_unique<PlaceholderScene>(s, PlaceholderSpec{Kind::Rounds});
}

std::unique_ptr<engine::Scene> standInActivityWithoutRounds(Services& s) {
  return std::make_unique<PlaceholderScene>(s, PlaceholderSpec{Kind::NoRounds});
}

std::unique_ptr<engine::Scene> standInLevelMap(Services& s) {
  return std::make_unique<PlaceholderScene>(s, PlaceholderSpec{Kind::LevelMap});
}

namespace {
std::shared_ptr<engine::Group> textButton(engine::Group* parent, engine::Fonts& fonts, const std::string& id,
                                          const std::string& label, float w, float h, float size) {
  auto g = engine::make<engine::Group>(parent);
  g->id = id;
  auto back = engine::make<engine::Rect>(g.get(), w, h, 8);
  back->setFillColor({0.85f, 0.92f, 1.0f, 1});
  auto t = engine::make<engine::Text>(g.get(), fonts, label, "", size);
  t->color = {0.1f, 0.2f, 0.4f, 1};
  return g;
}

// The story list is tested first, so it wins even for a level map. Own leaves the way home to
// onHome below, which does that routing itself.
ActivitySceneParams form(const PlaceholderSpec& spec) {
  ActivitySceneParams p;
  // The back-scene rule goes to the menu for an activity without a map; a map itself leaves
  // for the menu.
  p.home = spec.home == Home::StoryList  ? HomeAction::Own
           : spec.kind == Kind::LevelMap ? HomeAction::FirstParentGame
                                         : HomeAction::GameplayBackScene;
  return p;
}
}  // namespace

PlaceholderScene::PlaceholderScene(Services& services, PlaceholderSpec spec)
    : ActivityScene(services, form(spec)), s_(services), spec_(spec) {}

void PlaceholderScene::buildBackground() {
  const Geometry& geo = s_.geometry;
  auto bg = engine::make<engine::Rect>(view.get(), geo._WC, geo._HC);
  bg->id = "background";
  bg->setFillColor({0.97f, 0.96f, 0.9f, 1});
  bg->setPosition(geo._w, geo._h);
  auto title = engine::make<engine::Text>(view.get(), s_.engine.fonts(), name(), "", 30);
  title->id = "scene_title";
  title->setPosition(geo._w, 60);
}

void PlaceholderScene::buildContent(const engine::SceneOptions&) {
  if (spec_.kind == Kind::LevelMap)
    buildLevelItems();
  else
    buildRound();
}

// Serves the first round and each later one: the old content is removed first, so label and button
// never pile up. The label is made again because the game's current level may have changed since.
// Without a current game it reads "no activity".
void PlaceholderScene::buildRound() {
  ++rounds_;
  content().removeAllChildren();
  const Geometry& geo = s_.geometry;
  GamePtr g = s_.GameController->getCurrentGame();
  std::string what = g ? g->getId() + " level " + std::to_string(g->getCurrentLevel()) : "no activity";
  auto label = engine::make<engine::Text>(&content(), s_.engine.fonts(), what, "", 26);
  label->id = "activity_label";
  label->setPosition(geo._w, geo._h - 40);
  if (spec_.kind != Kind::Rounds) return;
  auto win = textButton(&content(), s_.engine.fonts(), "win_round", "win round", 240, 80, 28);
  win->setPosition(geo._w, geo._h + 80);
  win->addTapListener([this](const engine::TapEvent&) {
    // The continuation builds the next round in place, as a won round of an activity does.
    nextRound([this] { buildRound(); });
    return true;
  });
}

void PlaceholderScene::buildLevelItems() {
  const Geometry& geo = s_.geometry;
  GamePtr g = s_.GameController->getCurrentGame();
  if (!g) return;
  const auto& levels = g->getLevels();
  const int perRow = 9;
  const float w = 104, h = 56, gap = 12;
  // Centre of the first column, chosen so that a full row is centred on _w. Nine items take 9 *
  // 116 - 12 = 1032, so the centres run from _w - 464 to _w + 464.
  float left = geo._w - (perRow * (w + gap) - gap) * 0.5f + w * 0.5f;
  for (size_t i = 0; i < levels.size(); ++i) {
    int n = static_cast<int>(i) + 1;
    auto item = textButton(&content(), s_.engine.fonts(), levels[i].name, std::to_string(n), w, h, 24);
    // The index gives column and row: level 10 has i = 9, so it starts the second row at y = 150 +
    // 68 = 218.
    item->setPosition(left + static_cast<float>(i % perRow) * (w + gap),
                      150 + static_cast<float>(i / perRow) * (h + gap));
    item->addTapListener([this, n](const engine::TapEvent&) {
      // The level has to be set before gotoLevel. The game is fetched again at the tap, since it
      // may differ from the one the grid was built from.
      if (GamePtr cur = s_.GameController->getCurrentGame()) cur->setCurrentLevel(n);
      s_.GameController->gotoLevel();
      s_.soundController->set_Bg_Volume(0.1f);
      return true;
    });
  }
}

// Only the story list is routed here; other specs use the base class with the home action that
// form chose.
void PlaceholderScene::onHome() {
  if (spec_.home != Home::StoryList) {
    ActivityScene::onHome();
    return;
  }
  engine::SceneOptions o;
  o.effect = "fade";
  o.time = GameController::kFadeMs;
  o.params = {{"scrollY", 0}};
  manager().gotoScene("scene.Stories.StoryBotSelection", o);
}

}  // namespace app
