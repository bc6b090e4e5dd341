/*
 * Runs a shape-matching game as a chain of timed callbacks: the bus arrives, its windows grow, the
 * board drops, three shapes slide onto it, and only then does the touch gate open. From there each
 * drop drives the flow. A miss sends the shape home and reopens the gate; a match seats it,
 * refills its place from queue_ and reports the round once the window and bus animations end.
 * placed_ decides whether another shape or the exit follows. Shapes and windows pair up by record
 * position in data_, counted from 1.
 */
#include "app/sceneWidgets/ShapeSwap/ShapeSwapController.hpp"

#include "app/Geometry.hpp"
#include "app/utilities/ConfettiParticles.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/platform/Console.hpp"

namespace app {

namespace {
// Window centres in the bus layer's own coordinates, so the windows travel with the bus.
constexpr float kWindowX[ShapeSwapController::kWindows] = {-265, -150, -37, 78, 192};
constexpr float kWindowY = -35;
constexpr float kBoardDownY = 100, kBoardUpY = -150;

// "word_circle" names the circle.
std::string shapeName(const std::string& voiceKey) {
  // rfind at position 0 tests the prefix only; a key without "word_" at its start comes back
  // whole.
  return voiceKey.rfind("word_", 0) == 0 ? voiceKey.substr(5) : voiceKey;
}
}  // namespace

std::shared_ptr<ShapeSwapController> ShapeSwapController::init(const WidgetContext& context,
                                                               ShapeSwapControllerDef def) {
  return std::shared_ptr<ShapeSwapController>(new ShapeSwapController(context, std::move(def)));
}

ShapeSwapController::ShapeSwapController(const WidgetContext& context, ShapeSwapControllerDef def)
    : RoundController(context, std::move(def.round)),
      data_(def.data.empty() ? ItemDataTable::load(kData, ItemCheck::from(context)) : std::move(def.data)),
      drag_(context.touch, {.tolerance = kTolerance,
                            .gateOpen = [this] { return touchOpen(); },
                            .onPick = [this](DragPiece& p) { picked(p); },
                            .onDrop = [this](DragPiece& p, DragTarget* t) { dropped(p, t); }}) {
  id = "shape_swap";
  // Returning here leaves busLayer_ null, which start() reads as the sign that no round was built.
  if (data_.size() < static_cast<size_t>(kWindows)) {
    engine::consoleLine("shape swap: fewer than five usable shapes; no bus can be built");
    return;
  }
  const Geometry& g = context.geometry;
  Utility& u = context.utility;
  std::vector<int> chosen = u.getRandomArray(kWindows, static_cast<int>(data_.size()));

  busLayer_ = engine::make<engine::Group>(this);
  busLayer_->id = "bus_layer";
  busLayer_->setPosition(-g._W, 0.65f * g._H);
  bus_ = ShapeSwapBus::init(context);
  busLayer_->insert(bus_);
  for (int i = 0; i < kWindows; ++i) {
    const ItemRecord& r = data_.at(chosen[static_cast<size_t>(i)]);
    auto w = ShapesQuestion::init(context, {.data = r.questionImg, .index = chosen[static_cast<size_t>(i)]});
    w->id = "window_" + shapeName(r.voiceKey);
    w->setPosition(kWindowX[i], kWindowY);
    busLayer_->insert(w);
    windows_.push_back(w);
  }

  board_ = engine::make<engine::Image>(this, "assets/shape_swap/board.png", 500, 150);
  board_->id = "shape_board";
  board_->setPosition(g._w, kBoardUpY);

  // The same five positions in a new order, so a shape's board place does not follow from its
  // window.
  std::vector<int> order = chosen;
  u.shuffleTable(order);
  for (size_t k = 0; k < order.size(); ++k) {
    const ItemRecord& r = data_.at(order[k]);
    auto s = ShapesAnswer::init(context, {.imagePath = r.answerImg.path,
                                          .imageWidth = r.answerImg.width,
                                          .imageHeight = r.answerImg.height,
                                          .cAnsImgindex = order[k],
                                          .voiceKey = r.voiceKey});
    s->id = "shape_" + shapeName(r.voiceKey);
    s->setPosition(g._w, -120);
    insert(s);
    shapes_.push_back(s);
    DragPiece& p = drag_.addPiece(s, std::to_string(order[k]), s->picture().get());
    // With the order 4, 2, 9, 1, 7, records 4, 2 and 9 get places 1 to 3, while 1 and 7 wait with
    // index 0 and cannot be dragged.
    if (k < static_cast<size_t>(kBoardPlaces)) {
      s->index = static_cast<int>(k) + 1;
    } else {
      p.inPlay = false;
      queue_.push_back(s);
    }
  }
  // A window's key is its record position as text, the same string its big shape was registered
  // with, and that pairs the two.
  for (auto& w : windows_) drag_.addTarget(w, std::to_string(w->index()), w->picture().get());
}

ConfettiParticles& ShapeSwapController::confetti() {
  if (!confetti_) confetti_ = ConfettiParticlesModule(context()).init();
  // stopContent() detaches the confetti, so a kept object may need a parent again.
  if (!confetti_->parent()) busLayer_->insert(confetti_);
  return *confetti_;
}

void ShapeSwapController::start() {
  if (!busLayer_) {
    // The zero timer reports through the task queue instead of from inside start().
    tasks().timer(0, [this] { reportNoRound(); });
    return;
  }
  playInstruction("welcome_to_the_town_of_shapevally");
  tasks().timer(1000, [this] {
    moveBusOnScreen(
        [this] { tasks().timer(600, [this] { showQuestions([this] { moveAnswerBoardOnScreen(); }); }); });
  });
}

void ShapeSwapController::moveBusOnScreen(std::function<void()> arrived) {
  // The tyres turn for 2000 ms, the same time as the drive below, so both end together.
  bus_->rotateTyre(720);
  tasks().to(busLayer_, {.x = context().geometry._w,
                         .time = 2000,
                         .onComplete = [arrived = std::move(arrived)](auto&) { arrived(); }});
}

void ShapeSwapController::showQuestions(std::function<void()> done) {
  std::vector<int> order = context().utility.getRandomArray(kWindows, kWindows);
  for (size_t k = 0; k < order.size(); ++k) {
    // Delays run 349, 699, 1049, 1399 and 1749 ms. Each window grows for the same time, so the
    // last one started also finishes last and may call done.
    const engine::Ms delay = 350 * static_cast<engine::Ms>(k + 1) - 1;
    const bool last = k + 1 == order.size();
    windows_[static_cast<size_t>(order[k] - 1)]->showQuestion(delay, [done, last] {
      if (last) done();
    });
    tasks().timer(delay, [this] { playSFX("pop_1"); });
  }
}

void ShapeSwapController::moveAnswerBoardOnScreen() {
  tasks().to(board_,
             {.y = kBoardDownY, .time = 400, .onComplete = [this](auto&) { moveAnswerImagOnBoard(); }});
}

void ShapeSwapController::moveAnswerImagOnBoard() {
  for (auto& s : shapes_) {
    // Shapes still in queue_ have no place yet and stay above the board.
    if (s->index == 0) continue;
    const int place = s->index;
    s->moveQuestionOnBoard(
        board_->x, board_->y, 160.0f * static_cast<float>(place - 1), 500 * place - 1,
        [this] { playSFX("swish"); },
        [this, place] {
          // The shapes start at 499, 999 and 1499 ms and glide for 500 ms each, so place 3 lands
          // last and it alone carries the game on.
          if (place != kBoardPlaces) return;
          playInstruction("match_the_exact_shape");
          takeFirstRound();
          tasks().timer(kFirstGateMs, [this] { setTouchState(true); });
        });
  }
}

void ShapeSwapController::picked(DragPiece& p) {
  // The cast holds because the constructor registers only ShapesAnswer objects as pieces.
  auto* s = static_cast<ShapesAnswer*>(p.object.get());
  s->xScale = s->yScale = 1.2f;
  s->toFront();
  // The shape's name is an instruction: it cuts whatever instruction still plays.
  playInstruction(s->voiceKey());
}

void ShapeSwapController::dropped(DragPiece& p, DragTarget* t) {
  // The gate shuts before anything moves, so no other shape can be picked during the animations. A
  // miss reopens it when the shape is home, a match in playNextLevel().
  setTouchState(false);
  auto s = std::static_pointer_cast<ShapesAnswer>(p.object);
  if (!t) {
    playSFX("wrong");
    s->moveBack(p.startX, p.startY, [this] { setTouchState(true); });
    return;
  }
  p.placed = true;
  auto window = std::static_pointer_cast<ShapesQuestion>(t->object);
  // The shape takes its seat in the window, a little smaller than on the board.
  const ItemRecord& r = data_.at(s->cAnsImgindex());
  // The seated picture is a new child of the bus layer, so it can use the window's coordinates
  // directly and leaves with the bus. A 120-unit picture is drawn at 80.
  auto seated = engine::make<engine::Image>(busLayer_.get(), r.answerImg.path, r.answerImg.width - 40,
                                            r.answerImg.height - 40);
  seated->setPosition(window->x, window->y);
  // The successor takes over the dropped shape's starting point and place number, so this comes
  // before the old shape is removed.
  newAnswerImgOnBoard(p.startX, p.startY, s->index);
  static constexpr const char* kPraise[] = {"well_done", "great_job", "nice"};
  playSFX(kPraise[context().utility.randomInt(1, 3) - 1]);
  s->stop();
  // This takes the shape off the display only; shapes_ still holds it.
  s->removeSelf();
  hideCQuestion(*window);
}

// Five shapes less three on the board leave two waiting, so the queue is empty from the third
// match on and those places stay bare. The 500 ms slide ends before the round is reported, about
// 920 ms after the drop.
void ShapeSwapController::newAnswerImgOnBoard(float x, float y, int place) {
  if (queue_.empty()) return;
  std::shared_ptr<ShapesAnswer> next = queue_.front();
  queue_.pop_front();
  next->index = place;
  next->xScale = next->yScale = 1;
  next->alpha = 1;
  next->moveRemainingQuestionOnBoard(x, y);
  if (DragPiece* p = drag_.pieceOf(next.get())) p->inPlay = true;
}

void ShapeSwapController::hideCQuestion(ShapesQuestion& window) {
  // The position is copied because the callback runs 700 ms later and should not depend on the
  // reference.
  const float wx = window.x, wy = window.y;
  window.disapperQuestion([this, wx, wy] {
    playSFX("correct");
    confetti().toFront();
    confetti().start({.x = wx,
                      .y = wy,
                      .xDistance = 100,
                      .yDistance = 100,
                      .direction = BurstDirection::Circular,
                      .confettiType = ConfettiType::ColouredConfetti,
                      .numberOfCofettiRequired = 70,
                      .onComplete = {}});
    shrinkBus([this] {
      // Counted before the report, so playNextLevel() already sees this shape. The fifth takes the
      // board and bus away first and reports afterwards.
      ++placed_;
      if (placed_ < kWindows) {
        reportNextRound();
      } else {
        moveBoardToBack();
      }
    });
  });
}

// Squeezes and stretches the width only, to 0.9, 1.1 and back to 1, in 60 + 100 + 60 = 220 ms.
// Each step starts from the end of the one before, as all three drive xScale.
void ShapeSwapController::shrinkBus(std::function<void()> done) {
  tasks().to(busLayer_,
             {.xScale = 0.9f, .time = 60, .onComplete = [this, done = std::move(done)](auto&) {
                tasks().to(busLayer_,
                           {.xScale = 1.1f, .time = 100, .onComplete = [this, done](auto&) {
                              tasks().to(busLayer_,
                                         {.xScale = 1, .time = 60, .onComplete = [done](auto&) { done(); }});
                            }});
              }});
}

void ShapeSwapController::moveBoardToBack() {
  tasks().to(board_,
             {.y = -(context().geometry._h + 150), .alpha = 0, .time = 2000, .onComplete = [this](auto&) {
                moveBusOut();
              }});
}

void ShapeSwapController::moveBusOut() {
  // The angle is absolute and the tyres already stand at 720, so 1440 gives two more turns; 720
  // again would leave them still.
  bus_->rotateTyre(1440);
  // The extra 400 is half the 800-unit bus, which brings its left edge to _W.
  tasks().to(busLayer_, {.x = context().geometry._W + 400, .time = 2000, .onComplete = [this](auto&) {
                           reportNextRound();
                         }});
}

void ShapeSwapController::playNextLevel() {
  // Once stopped, a late call must neither open the gate nor report.
  if (stopped()) return;
  if (placed_ >= kWindows) {
    // The bus has gone with all five shapes: a further level has nothing to play.
    reportNoRound();
    return;
  }
  setTouchState(true);
}

void ShapeSwapController::stopContent() {
  drag_.cancel();
  if (confetti_) {
    confetti_->stop();
    confetti_->removeSelf();
  }
}

}  // namespace app
