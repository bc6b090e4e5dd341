// The developer tools' quizzes at 1460 x 720 in headless mode: the cost of a frame of the counting
// board while a line is being drawn, with the line already 1000 or 5000 moves long (two points a
// move) and one more move each frame, with the storage each point of the line takes; and of a
// frame of a six-ball basketball round while a ball is dragged about.
// First argument 0: SDL's software renderer; 1: the offscreen OpenGL path.

#include <benchmark/benchmark.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/game/Game.hpp"
#include "app/scene/BasketBallPlayActivity.hpp"
#include "app/scene/LineMatchingActivities.hpp"
#include "bench/BenchApp.hpp"
#include "engine/input/Touch.hpp"

namespace {

using engine::TouchEvent;

// A point of a zigzag inside the inner area that never reaches a target's square.
engine::Point zigzag(const engine::Bounds& play, engine::Point from, long i) {
  const float w = (play.xMax - play.xMin) * 0.4f;
  return {from.x + 10 + std::fmod(static_cast<float>(i) * 7.f, w), from.y + ((i % 2) ? 12.f : -12.f)};
}

}  // namespace

static void BM_LineMatchingWhileALineIsDrawn(benchmark::State& state) {
  bench::BenchApp a({.folder = "pimbolo-bench-quizzes",
                     .gpu = state.range(0) == 1,
                     .width = 1460,
                     .height = 720,
                     .scene = app::NumbersGameActivity2::kName,
                     .settle = 100});
  auto* board =
      dynamic_cast<app::NumbersGameActivity2*>(a.engine->scenes().getScene(app::NumbersGameActivity2::kName));
  if (!board || board->starts().empty()) {
    state.SkipWithError("no counting board");
    return;
  }
  const engine::Point from = board->starts().front().dot;
  const engine::Bounds play = board->playableRect();
  engine::TouchInput& touch = a.engine->touch();
  touch.inject(TouchEvent::Began, from.x, from.y);
  const long moves = state.range(1);
  for (long i = 0; i < moves; ++i) {
    const engine::Point p = zigzag(play, from, i);
    touch.inject(TouchEvent::Moved, p.x, p.y);
  }
  a.frame();
  if (!board->line()) {
    state.SkipWithError("the line ended");
    return;
  }
  long i = moves;
  for (auto _ : state) {
    const engine::Point p = zigzag(play, from, i++);
    touch.inject(TouchEvent::Moved, p.x, p.y);
    a.frame();
  }
  const auto& points = board->line()->points();
  state.counters["points"] = static_cast<double>(points.size());
  state.counters["bytes_per_point"] =
      static_cast<double>(points.capacity() * sizeof(engine::Point)) / static_cast<double>(points.size());
}
BENCHMARK(BM_LineMatchingWhileALineIsDrawn)
    ->Args({0, 1000})
    ->Args({0, 5000})
    ->Args({1, 1000})
    ->Args({1, 5000})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

static void BM_BasketBallSixBallRound(benchmark::State& state) {
  bench::BenchApp a(
      {.folder = "pimbolo-bench-quizzes", .gpu = state.range(0) == 1, .width = 1460, .height = 720});
  app::Services& s = a.app->services();
  // A catalogue of one category holding the numbers quiz, made current as the menu would.
  nlohmann::json levels = nlohmann::json::array();
  for (int i = 1; i <= 10; ++i) levels.push_back({{"name", "level_" + std::to_string(i)}});
  s.GAMESLIST->update({{"order", {"123_game"}},
                       {"games",
                        {{"123_game", {{"levels", {{{"name", "123_basket_ball_game"}, {"game", true}}}}}},
                         {"123_basket_ball_game", {{"game_type", "subgame"}, {"levels", levels}}}}}});
  s.GAMESLIST->setGame(1);
  if (!s.GAMESLIST->current()) {
    state.SkipWithError("no category");
    return;
  }
  s.GAMESLIST->current()->setCurrentLevel(1);
  s.GAMESLIST->nextLevel();
  app::BasketBallPlayActivity* quiz = nullptr;
  for (int tries = 0; tries < 60 && !(quiz && quiz->balls().size() == 6); ++tries) {
    a.engine->scenes().gotoScene(app::MainScrollMenu::kName);
    a.engine->runtime().advance(50);
    a.engine->scenes().gotoScene(app::BasketBallPlayActivity::kName);
    a.engine->runtime().advance(50);
    quiz = dynamic_cast<app::BasketBallPlayActivity*>(
        a.engine->scenes().getScene(app::BasketBallPlayActivity::kName));
  }
  if (!quiz || quiz->balls().size() != 6) {
    state.SkipWithError("no six-ball round");
    return;
  }
  a.engine->runtime().advance(3700);  // the word is spoken and the balls can be moved
  std::shared_ptr<app::BasketBallObjectPiece> ball;
  for (const auto& b : quiz->balls())
    if (!b->isAnswer) ball = b;
  const engine::Point rest = ball->localToContent(0, 0);
  engine::TouchInput& touch = a.engine->touch();
  touch.inject(TouchEvent::Began, rest.x, rest.y);
  long i = 0;
  for (auto _ : state) {
    const float t = static_cast<float>(i++) * 0.2f;
    touch.inject(TouchEvent::Moved, rest.x + 150 * std::cos(t), rest.y - 120 + 80 * std::sin(t));
    a.frame();
  }
  touch.inject(TouchEvent::Ended, rest.x, rest.y);
}
BENCHMARK(BM_BasketBallSixBallRound)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
