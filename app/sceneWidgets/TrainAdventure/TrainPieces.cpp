/*
 * The moving parts of the coloured train: engine, coach and draggable object, each a group whose
 * motion comes from timed transitions. The endless motions (bob, rock, pulse) are chains in which
 * a finished step starts its opposite, and the current step's handle is kept so that cancelling it
 * ends the chain. Wheels turn for 4000 ms, and on a coach their end also ends the rocking. The
 * object's growth, pulse and flights act on the whole group, so a caller that sets its scale has
 * to stop the pulse first.
 */
#include "app/sceneWidgets/TrainAdventure/TrainPieces.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"

namespace app {

namespace {
void call(const std::function<void()>& f) {
  if (f) f();
}
}  // namespace

std::shared_ptr<Train> Train::init(const WidgetContext& context) {
  return std::shared_ptr<Train>(new Train(context));
}

Train::Train(const WidgetContext& context) : WidgetGroup(context.runtime) {
  picture_ = engine::make<engine::Image>(this, kPicture, 370, 176);
  picture_->id = "train_engine";
  struct Wheel {
    float x, y, side;
  };
  // The first wheel is smaller and sits lower, so that all four touch one rail: 86 + 23 = 109 and
  // 80 + 29 = 109.
  for (Wheel w : {Wheel{-123, 86, 46}, Wheel{-36, 80, 58}, Wheel{42, 80, 58}, Wheel{120, 80, 58}}) {
    auto img = engine::make<engine::Image>(this, kTyre, w.side, w.side);
    img->setPosition(w.x, w.y);
    wheels_.push_back(img);
  }
}

void Train::animateEngine() {
  stopEngineAnimation();
  bob(true);
}

void Train::bob(bool up) {
  bob_ = tasks().to(picture_,
                    {.y = up ? -3.0f : 2.5f, .time = 300, .onComplete = [this, up](auto&) { bob(!up); }});
}

// A call turns the wheels by the full amount, since rotation starts again from 0. The minus sign
// rolls them leftwards, and the cancel keeps an earlier turn from writing the same rotation.
void Train::rotateEngineTyre(float degrees) {
  for (auto& w : wheels_) {
    runtime().cancelTransitions(w.get());
    w->rotation = 0;
    tasks().to(w, {.rotation = -degrees, .time = 4000});
  }
}

void Train::stopEngineAnimation() {
  if (bob_) bob_->cancel();
  bob_.reset();
}

std::shared_ptr<TrainBogy> TrainBogy::init(const WidgetContext& context, TrainBogyDef def) {
  return std::shared_ptr<TrainBogy>(new TrainBogy(context, std::move(def)));
}

TrainBogy::TrainBogy(const WidgetContext& context, TrainBogyDef def)
    : WidgetGroup(context.runtime), def_(std::move(def)) {
  picture_ = engine::make<engine::Image>(this, def_.data.path, def_.data.width, def_.data.height);
  // The wheels' bottoms lie at 64 + 22 = 86; with the coach at y 23 in the train layer they reach
  // 109, level with the engine's.
  for (float wx : {-67.0f, 59.0f}) {
    auto img = engine::make<engine::Image>(this, Train::kTyre, 44, 44);
    img->setPosition(wx, 64);
    wheels_.push_back(img);
  }
}

void TrainBogy::animateBogy() {
  stopBogyAnimation();
  rock(true);
}

void TrainBogy::rock(bool left) {
  rock_ = tasks().to(
      picture_,
      {.rotation = left ? -2.0f : 2.0f, .time = 200, .onComplete = [this, left](auto&) { rock(!left); }});
}

// The angle is an end position, and the wheels are not set back to 0: after a roll to -1000, a
// call with 2000 turns them 1000 more. Both wheels run for the same time, and the second one's
// stop and levelling change nothing further.
void TrainBogy::rotateBogyTyre(float degrees) {
  for (auto& w : wheels_) {
    runtime().cancelTransitions(w.get());
    tasks().to(w, {.rotation = -degrees, .time = 4000, .onComplete = [this](auto&) {
                     stopBogyAnimation();
                     picture_->rotation = 0;
                   }});
  }
}

void TrainBogy::stopBogyAnimation() {
  if (rock_) rock_->cancel();
  rock_.reset();
}

std::shared_ptr<ColouredObject> ColouredObject::init(const WidgetContext& context, ColouredObjectDef def) {
  return std::shared_ptr<ColouredObject>(new ColouredObject(context, std::move(def)));
}

ColouredObject::ColouredObject(const WidgetContext& context, ColouredObjectDef def)
    : WidgetGroup(context.runtime), def_(std::move(def)) {
  picture_ = engine::make<engine::Image>(this, def_.data.path, def_.data.width, def_.data.height);
  xScale = yScale = 0.01f;
}

void ColouredObject::showObject(engine::Ms delay, std::function<void()> done) {
  alpha = 1;
  tasks().to(shared_from_this(), {.xScale = 1,
                                  .yScale = 1,
                                  .time = 350,
                                  .delay = delay,
                                  .easing = engine::easing::inOutBack,
                                  .onComplete = [done = std::move(done)](auto&) { call(done); }});
}

void ColouredObject::animateObject() {
  stopScaleUpDownAnim();
  pulse(true);
}

void ColouredObject::pulse(bool up) {
  const float s = up ? 1.1f : 1.0f;
  pulse_ =
      tasks().to(shared_from_this(),
                 {.xScale = s, .yScale = s, .time = 600, .onComplete = [this, up](auto&) { pulse(!up); }});
}

void ColouredObject::stopScaleUpDownAnim() {
  if (pulse_) pulse_->cancel();
  pulse_.reset();
}

// done runs on arrival, before the sinking, which lets the controller bring the train to the front
// first. The object then drops 150 in 400 ms and leaves its parent, though the controller's list
// still holds it until clearRound.
void ColouredObject::moveObjectInsideTheBogy(float px, float py, std::function<void()> done) {
  tasks().to(shared_from_this(),
             {.x = px, .y = py, .time = 300, .onComplete = [this, py, done](auto&) {
                call(done);
                tasks().to(shared_from_this(),
                           {.y = py + 150, .time = 400, .onComplete = [](engine::DisplayObject& o) {
                              o.removeSelf();
                            }});
              }});
}

void ColouredObject::sendcolourObjectBack(float px, float py, std::function<void()> done) {
  tasks().to(shared_from_this(),
             {.x = px, .y = py, .time = 200, .onComplete = [done = std::move(done)](auto&) { call(done); }});
}

}  // namespace app
