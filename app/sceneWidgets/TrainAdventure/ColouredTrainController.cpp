/*
 * Runs a round as a chain in which the end of one step starts the next. start and nextRound lead
 * to restart, which builds coaches and objects, rolls the train in and, once it is parked, pops
 * the objects up and opens touch. A right drop marks its object as completed; the last one leads
 * through endOfRound and moveTrainOut to clearRound and reportNextRound. Touch is closed from a
 * drop until the object is back or its star burst is over. Coaches move with the train layer,
 * while objects sit in a layer of their own.
 */
#include "app/sceneWidgets/TrainAdventure/ColouredTrainController.hpp"

#include "app/Geometry.hpp"
#include "app/utilities/ConfettiParticles.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/platform/Console.hpp"

namespace app {

namespace {
// x in the train layer, with the engine at its origin; with the layer parked at about -328, the
// coaches stand at about -40, 168 and 376.
constexpr float kBogyX[3] = {288, 496, 704};
constexpr float kBogyY = 23;
constexpr float kObjectX[3] = {0, 300, -300};
constexpr float kObjectY = -200;
}  // namespace

std::shared_ptr<ColouredTrainController> ColouredTrainController::init(const WidgetContext& context,
                                                                       ColouredTrainControllerDef def) {
  return std::shared_ptr<ColouredTrainController>(new ColouredTrainController(context, std::move(def)));
}

ColouredTrainController::ColouredTrainController(const WidgetContext& context, ColouredTrainControllerDef def)
    : RoundController(context, std::move(def.round)),
      data_(def.data.empty() ? ItemDataTable::load(kData, ItemCheck::from(context)) : std::move(def.data)),
      drag_(context.touch, {.tolerance = kTolerance,
                            .gateOpen = [this] { return touchOpen(); },
                            .onPick = [this](DragPiece& p) { picked(p); },
                            .onMove = [this](DragPiece& p) { moved(p); },
                            .onDrop = [this](DragPiece& p, DragTarget* t) { dropped(p, t); }}) {
  trainLayer_ = engine::make<engine::Group>(this);
  trainLayer_->id = "train";
  trainLayer_->setPosition(kWaitingX, 0.5f * context.geometry._h);
  engine_ = Train::init(context);
  trainLayer_->insert(engine_);
  objectsLayer_ = engine::make<engine::Group>(this);
  objectsLayer_->id = "train_objects";
  effects_ = ConfettiParticlesModule(context).init();
}

// Puts the confetti into the group on first use, and again if it has been taken out. Calls to
// effects() in this class's non-const methods pick this overload, not the const accessor.
ConfettiParticles& ColouredTrainController::effects() {
  if (!effects_->parent()) insert(effects_);
  return *effects_;
}

void ColouredTrainController::start() {
  playInstruction("ready_for_train_journey");
  tasks().timer(1000, [this] { restart(); });
}

void ColouredTrainController::restart() {
  if (stopped()) return;
  generateTrain();
  if (bogies_.empty()) return;
  callEngine();
  callBogies(kWheelTurn);
}

void ColouredTrainController::generateTrain() {
  clearRound();
  if (data_.size() < 3) {
    engine::consoleLine("coloured train: fewer than three usable colours; no round can be built");
    return;
  }
  Utility& u = context().utility;
  std::vector<int> colours = u.getRandomArray(3, static_cast<int>(data_.size()));
  for (size_t i = 0; i < colours.size(); ++i) {
    const ItemRecord& r = data_.at(colours[i]);
    auto o = ColouredObject::init(context(), {.data = r.answerImg, .tag = r.tag, .voiceKey = r.voiceKey});
    o->id = "object_" + r.tag;
    o->setPosition(kObjectX[i], kObjectY);
    objectsLayer_->insert(o);
    objects_.push_back(o);
  }
  // The objects keep the drawn order and the coaches get a shuffled one, so the object that pops
  // up first need not belong to the first coach; the shared tag pairs them.
  u.shuffleTable(colours);
  for (size_t i = 0; i < colours.size(); ++i) {
    const ItemRecord& r = data_.at(colours[i]);
    auto b = TrainBogy::init(context(), {.data = r.questionImg, .tag = r.tag});
    b->id = "coach_" + r.tag;
    b->setPosition(kBogyX[i], kBogyY);
    trainLayer_->insert(b);
    bogies_.push_back(b);
    drag_.addTarget(b, r.tag, b->picture().get());
  }
}

// Wheels and layer both take 4000 ms, so the wheels stop as the train parks; the engine goes on
// bobbing until moveTrainOut has finished.
void ColouredTrainController::callEngine() {
  getTrainOnScreen();
  engine_->rotateEngineTyre(kWheelTurn);
  engine_->animateEngine();
}

void ColouredTrainController::callBogies(float degrees) {
  for (auto& b : bogies_) {
    b->rotateBogyTyre(degrees);
    b->animateBogy();
  }
}

// generateTrain has to come first, because the parking place is taken from the layer's width with
// the coaches in it.
void ColouredTrainController::getTrainOnScreen() {
  trainLayer_->x = kWaitingX;
  // Parked a third of its length left of the centre (994 units long: about -328).
  const float parked = -0.33f * trainLayer_->width();
  tasks().to(trainLayer_,
             {.x = parked, .time = 4000, .easing = engine::easing::inOutSine, .onComplete = [this](auto&) {
                moveColouredObjectOnScreen();
              }});
}

// The objects start to grow at 499, 999 and 1499 ms; with 350 ms of growth, opening follows about
// 1849 ms after the train has parked.
void ColouredTrainController::moveColouredObjectOnScreen() {
  for (size_t i = 0; i < objects_.size(); ++i) {
    const auto k = static_cast<engine::Ms>(i + 1);
    auto& o = objects_[i];
    drag_.addPiece(o, o->tag(), o->picture().get());
    const bool last = i + 1 == objects_.size();
    o->showObject(500 * k - 1, [this, last] {
      if (last) opening();
    });
    tasks().timer(500 * k - 1, [this] { playSFX("pop_1"); });
  }
}

void ColouredTrainController::opening() {
  if (takeFirstRound()) {
    playInstruction("drag_object_in_train_coach");
    tasks().timer(5000, [this] { setTouchState(true); });
  } else {
    setTouchState(true);
  }
  for (size_t i = 0; i < objects_.size(); ++i) {
    // The timer does not keep the object alive. The isCompleted test matters because in later
    // rounds touch is already open, so an object may be aboard before its pulse is due at 299, 599
    // or 899 ms.
    std::weak_ptr<ColouredObject> o = objects_[i];
    tasks().timer(300 * static_cast<engine::Ms>(i + 1) - 1, [o] {
      if (auto obj = o.lock(); obj && !obj->isCompleted) obj->animateObject();
    });
  }
}

void ColouredTrainController::picked(DragPiece& p) {
  auto* o = static_cast<ColouredObject*>(p.object.get());
  playWord(o->voiceKey());
  // The pulse writes the same scale, so it has to end before 1.2 is set.
  o->stopScaleUpDownAnim();
  o->xScale = o->yScale = 1.2f;
  // A right drop leaves the train in front; this brings the objects back over the coaches.
  objectsLayer_->toFront();
  o->toFront();
}

void ColouredTrainController::moved(DragPiece& p) {
  std::vector<DragTarget*> near = drag_.targetsWithin(p);
  for (auto& b : bogies_) {
    bool lit = false;
    for (DragTarget* t : near) lit = lit || t->object == b;
    lit ? b->scaleUp() : b->scaleDown();
  }
}

void ColouredTrainController::dropped(DragPiece& p, DragTarget* t) {
  for (auto& b : bogies_) b->scaleDown();
  auto o = std::static_pointer_cast<ColouredObject>(p.object);
  o->xScale = o->yScale = 1;
  setTouchState(false);
  if (!t) {
    playSFX("wrong");
    o->sendcolourObjectBack(p.startX, p.startY, [this, o] {
      o->animateObject();
      setTouchState(true);
    });
    return;
  }
  auto bogy = std::static_pointer_cast<TrainBogy>(t->object);
  p.placed = true;
  o->isCompleted = true;
  // The drop point: the coach's place in the train layer, read as the controller's coordinates.
  const float dx = bogy->x - 1.6f * bogy->pictureWidth(), dy = bogy->y;
  // With a coach picture 210 wide, the first coach gives x 288 - 336 = -48, near the -40 at which
  // it stands on the parked train.
  o->moveObjectInsideTheBogy(dx, dy, [this, bogy, dx] {
    // From front to back this leaves train, confetti, objects: the object then sinks behind the
    // coach, and the stars rise from behind it.
    effects().toFront();
    trainLayer_->toFront();
    tasks().timer(300, [this, bogy, dx] {
      playSFX("correct");
      effects().start({.x = dx,
                       .y = bogy->y + 0.55f * TrainBogy::kHeight,
                       .xDistance = 45,
                       .yDistance = 85,
                       .direction = BurstDirection::Upward,
                       .confettiType = ConfettiType::Stars,
                       .numberOfCofettiRequired = 50,
                       .onComplete = tasks().guard([this] { setTouchState(true); })});
    });
    bool all = true;
    for (auto& obj : objects_) all = all && obj->isCompleted;
    if (all) endOfRound();
  });
}

void ColouredTrainController::endOfRound() {
  // Counted from the last landing: big burst at 1300 ms, cheer and departure at 3300, end of the
  // exit at 7300, next round reported at 7800.
  tasks().timer(1300, [this] {
    effects().toFront();
    effects().start({.x = 0,
                     .y = trainLayer_->y,
                     .xDistance = 150,
                     .yDistance = 150,
                     .direction = BurstDirection::Circular,
                     .confettiType = ConfettiType::ColouredConfetti,
                     .numberOfCofettiRequired = 200,
                     .onComplete = {}});
    tasks().timer(2000, [this] {
      // The cheer is an effect here, on the effect channel.
      playSFX("zova_yay");
      moveTrainOut();
    });
  });
}

void ColouredTrainController::moveTrainOut() {
  // The last star burst opens touch when it ends, so touch is closed again for the exit.
  setTouchState(false);
  engine_->rotateEngineTyre(2 * kWheelTurn);
  callBogies(2 * kWheelTurn);
  tasks().to(trainLayer_,
             {.x = -1500, .time = 4000, .easing = engine::easing::inOutSine, .onComplete = [this](auto&) {
                engine_->stopEngineAnimation();
                clearRound();
                trainLayer_->x = kWaitingX;
                tasks().timer(500, [this] { reportNextRound(); });
              }});
}

void ColouredTrainController::clearRound() {
  // drag_ was given raw pointers to the pictures, so it is emptied before the coaches and objects
  // that own them are let go.
  drag_.clear();
  for (auto& b : bogies_) {
    b->stop();
    b->removeSelf();
  }
  for (auto& o : objects_) {
    o->stop();
    o->removeSelf();
  }
  bogies_.clear();
  objects_.clear();
}

void ColouredTrainController::stopContent() {
  drag_.cancel();
  effects_->stop();
  effects_->removeSelf();
}

}  // namespace app
