/*
 * Builds the bus, the window shapes and the draggable shapes, and gives each its own timed
 * animations. The pieces hold no game rules: the controller calls a move and passes a callback,
 * and the next step of the game hangs on that callback. Each init() hands the new object to a
 * shared_ptr at once, because the window and big-shape animations call shared_from_this(), which
 * needs a shared owner.
 */
#include "app/sceneWidgets/ShapeSwap/ShapeSwapPieces.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"

namespace app {

namespace {
// Calling an empty std::function throws, so callers may leave a callback out.
void call(const std::function<void()>& f) {
  if (f) f();
}
}  // namespace

std::shared_ptr<ShapeSwapBus> ShapeSwapBus::init(const WidgetContext& context) {
  return std::shared_ptr<ShapeSwapBus>(new ShapeSwapBus(context));
}

ShapeSwapBus::ShapeSwapBus(const WidgetContext& context) : WidgetGroup(context.runtime) {
  // Made before the tyres so that they are drawn over it.
  auto bus = engine::make<engine::Image>(this, kPicture, 800, 302);
  bus->id = "shape_bus";
  for (float tx : {295.0f, -230.0f}) {
    auto t = engine::make<engine::Image>(this, kTyre, 94, 94);
    t->setPosition(tx, 140);
    tyres_.push_back(t);
  }
}

void ShapeSwapBus::rotateTyre(float degrees) {
  for (auto& t : tyres_) {
    // An earlier turn still running would drive the same rotation as the new one.
    runtime().cancelTransitions(t.get());
    tasks().to(t, {.rotation = degrees, .time = 2000});
  }
}

std::shared_ptr<ShapesQuestion> ShapesQuestion::init(const WidgetContext& context, ShapesQuestionDef def) {
  return std::shared_ptr<ShapesQuestion>(new ShapesQuestion(context, std::move(def)));
}

ShapesQuestion::ShapesQuestion(const WidgetContext& context, ShapesQuestionDef def)
    : WidgetGroup(context.runtime), def_(std::move(def)) {
  picture_ = engine::make<engine::Image>(this, def_.data.path, def_.data.width, def_.data.height);
  // Hidden by alpha as well as scale, since 0.01 would still leave a speck: 74 units become 0.74.
  alpha = 0;
  xScale = yScale = 0.01f;
}

// Turns opaque before the delay, so the speck waits in view until the growth begins.
void ShapesQuestion::showQuestion(engine::Ms delay, std::function<void()> done) {
  alpha = 1;
  tasks().to(shared_from_this(), {.xScale = 1,
                                  .yScale = 1,
                                  .time = 320,
                                  .delay = delay,
                                  .easing = engine::easing::outElastic,
                                  .onComplete = [done = std::move(done)](auto&) { call(done); }});
}

// The controller waits 600 + 100 = 700 ms for done. The window only turns see-through and stays in
// its parent.
void ShapesQuestion::disapperQuestion(std::function<void()> done) {
  tasks().to(shared_from_this(), {.alpha = 0,
                                  .time = 100,
                                  .delay = 600,
                                  .easing = engine::easing::inOutQuad,
                                  .onComplete = [done = std::move(done)](auto&) { call(done); }});
}

std::shared_ptr<ShapesAnswer> ShapesAnswer::init(const WidgetContext& context, ShapesAnswerDef def) {
  return std::shared_ptr<ShapesAnswer>(new ShapesAnswer(context, std::move(def)));
}

ShapesAnswer::ShapesAnswer(const WidgetContext& context, ShapesAnswerDef def)
    : WidgetGroup(context.runtime), def_(std::move(def)) {
  picture_ = engine::make<engine::Image>(this, def_.imagePath, def_.imageWidth, def_.imageHeight);
}

// The target is worked out once, from the board position passed in. Steps of 160 in offset put the
// three places at -165, -5 and +155 from the board's x.
void ShapesAnswer::moveQuestionOnBoard(float boardX, float boardY, float offset, engine::Ms delay,
                                       std::function<void()> start, std::function<void()> done) {
  tasks().to(shared_from_this(), {.x = boardX - 165 + offset,
                                  .y = boardY - 3,
                                  .time = 500,
                                  .delay = delay,
                                  .onStart = [start = std::move(start)](auto&) { call(start); },
                                  .onComplete = [done = std::move(done)](auto&) { call(done); }});
}

// Has no callback, so nothing may wait for its arrival.
void ShapesAnswer::moveRemainingQuestionOnBoard(float px, float py) {
  tasks().to(shared_from_this(), {.x = px, .y = py, .time = 500});
}

// Undoes both effects of a drag, the moved position and the scale of 1.2 set on picking.
void ShapesAnswer::moveBack(float px, float py, std::function<void()> done) {
  tasks().to(shared_from_this(), {.x = px,
                                  .y = py,
                                  .xScale = 1,
                                  .yScale = 1,
                                  .time = 200,
                                  .onComplete = [done = std::move(done)](auto&) { call(done); }});
}

}  // namespace app
