/*
 * Gives quiz screens a plain backdrop and a replaceable group for each round. A round's title and
 * other parts live in that group, so starting a new round clears them together.
 */
#include "app/scene/QuizScene.hpp"

#include "app/Services.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/display/Text.hpp"
#include "engine/platform/Console.hpp"
#include "engine/render/Fonts.hpp"

namespace app {

namespace {
ActivitySceneParams form() {
  ActivitySceneParams p;
  p.contentStarts = ContentStart::OnCreate;
  p.home = HomeAction::Own;
  return p;
}
}  // namespace

QuizScene::QuizScene(Services& services) : ActivityScene(services, form()) {}

void QuizScene::buildBackground() {
  const Geometry& g = services().geometry;
  auto bg = engine::make<engine::Rect>(view.get(), g._W, g._H);
  bg->id = "background";
  bg->setFillColor({0, 0.5f, 0.5f, 1});
  bg->setPosition(g._w, g._h);
}

// The form claims the home action for this class, and here it only writes a console line; no scene
// change follows.
void QuizScene::onHome() {
  engine::consoleLine(kBackLine);
}

void QuizScene::startContent() {
  contentGroup()->toFront();
}

// The returned group is replaced by the next call, so callers shouldn't keep the reference across
// rounds.
engine::Group& QuizScene::newRound() {
  if (round_) round_->removeSelf();
  round_ = engine::make<engine::Group>(&content());
  round_->id = "round";
  return *round_;
}

// Needs newRound first, since the text is inserted into the current round.
void QuizScene::title(const std::string& text, float x, float y) {
  auto t = engine::make<engine::Text>(round_.get(), services().engine.fonts(), text,
                                      engine::Fonts::kSystemFont, kTitleSize);
  t->id = "title";
  t->setFillColor({1, 1, 1, 1});
  t->setPosition(x, y);
}

}  // namespace app
