/*
 * Builds the tracing screen once and then puts a new trace into it for each round. buildContent
 * places the frame, container, picture and bars, and buildRound fills the container using the
 * current game's id and level name. The trace answers through onEvent, which resizes the
 * container, switches the bars or, on completion, starts the timer that leads to the next
 * buildRound. The board position and the container must be set before the first round, because
 * buildRound reads both.
 */
#include "app/scene/TracingActivity.hpp"

#include "app/Services.hpp"
#include "app/game/Game.hpp"
#include "app/game/GameController.hpp"
#include "app/game/GamePlayPrmsTable.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Shapes.hpp"

namespace app {

namespace {
ActivitySceneParams form() {
  ActivitySceneParams p;
  p.background = "assets/background/bg_tracing_activity.jpg";
  p.whiteUnderlay = true;
  p.contentStarts = ContentStart::OnCreate;
  p.home = HomeAction::GameplayBackScene;
  return p;
}
constexpr const char* kContentTable = "sceneWidgets/TracingGamePlayPrms.json";
}  // namespace

TracingActivity::TracingActivity(Services& services) : ActivityScene(services, form()) {}
TracingActivity::~TracingActivity() = default;

void TracingActivity::buildContent(const engine::SceneOptions&) {
  const Geometry& geo = services().geometry;
  boardX_ = geo._w;
  boardY_ = geo._h - 20;
  auto frame = engine::make<engine::Image>(&content(), "assets/tracing_activity_frame.png", 728, 471);
  frame->id = "tracing_frame";
  frame->setPosition(boardX_, boardY_);
  auto backing = engine::make<engine::Rect>(&content(), 628, 391);
  backing->setFillColor({1, 1, 1, 1});
  backing->setPosition(boardX_, boardY_);
  container_ = engine::make<engine::Container>(&content(), 300, 360);
  container_->id = "board_container";
  container_->setPosition(boardX_, boardY_);
  decoration_ = engine::make<engine::Image>(&content(), "assets/tracing_two_zova.png", 221, 186);
  decoration_->id = "tracing_two_zova";
  decoration_->setPosition(geo._w - 340, geo._h + 260);
  topBar_ = engine::make<engine::Rect>(&content(), 320, 20);
  topBar_->id = "top_white_bar";
  bottomBar_ = engine::make<engine::Rect>(&content(), 320, 20);
  bottomBar_->id = "bottom_white_bar";
  for (auto& bar : {topBar_, bottomBar_}) bar->setFillColor({1, 1, 1, 1});
  buildRound();
}

void TracingActivity::buildRound() {
  ++rounds_;
  // On the first round there is no trace yet. Later the finished one has to go first, or it would
  // stay in the container with its successor.
  if (trace_) removeWidget(trace_);
  tracing::TraceDef def;
  def.callback = [this](const tracing::TraceEvent& e) { onEvent(e); };
  def.deltaX = boardX_;
  def.deltaY = boardY_;
  if (GamePtr game = services().GameController->getCurrentGame()) {
    def.gameId = game->getId();
    // Without a current game or level, the id and name keep their TraceDef defaults and the row is
    // looked up with those.
    if (const LevelPrms* level = game->getLevelPrms()) def.levelName = level->name;
  }
  // The tables are read once a visit; every round of it reads the same.
  if (!prms_)
    prms_ =
        std::make_unique<GamePlayPrmsTable>(GamePlayPrmsTable::load(*services().fileUtility, kContentTable));
  if (!strokes_)
    strokes_ = std::make_unique<tracing::StrokeTable>(
        tracing::StrokeTable::forActivity(*services().fileUtility, def.gameId));
  def.row = prms_->row(def.gameId, def.levelName);
  def.strokes = *strokes_;
  trace_ = tracing::Trace::init(*services().widgets, std::move(def));
  addWidget(trace_, container_.get());
  trace_->setPosition(0, 0);
  // The last call ends up on top, so the bars must come after the container to cover its edges.
  container_->toFront();
  decoration_->toFront();
  topBar_->toFront();
  bottomBar_->toFront();
  // Placed from the container's height at the round's start (a dotted-line trace's 360); they
  // stay there when a free-hand trace resizes it.
  const float h = container_->height();
  // With a height of 360 the bars sit 188 units to either side of boardY_.
  topBar_->setPosition(boardX_, boardY_ - h / 2 - 8);
  bottomBar_->setPosition(boardX_, boardY_ + h / 2 + 8);
}

void TracingActivity::onEvent(const tracing::TraceEvent& e) {
  // Once the scene has stopped, a late event must not touch the board or start another round.
  if (stopped()) return;
  if (e.phase == tracing::kResizeContainer) {
    // An event without a width or height falls back to 300 by 360, the size the container was
    // created with.
    container_->setSize(e.width.value_or(300), e.height.value_or(360));
  } else if (e.phase == tracing::kShowBars) {
    topBar_->isVisible = true;
    bottomBar_->isVisible = true;
  } else if (e.phase == tracing::kHideBars) {
    topBar_->isVisible = false;
    bottomBar_->isVisible = false;
  } else if (e.phase == tracing::kTracingCompleted) {
    tasks().timer(kCelebrationWaitMs, [this] { celebrateThenNextRound([this] { buildRound(); }); });
  }
}

}  // namespace app
