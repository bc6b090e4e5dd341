/*
 * Runs the rounds of a drag game in which three copies of one picture go into baskets of matching
 * size. Each round is a chain of callbacks: build the set, grow the baskets, grow the objects,
 * open the gate, then handle drops until all objects are complete. The size tag ties pieces,
 * targets, baskets and fronts together, and the tag of the last picked piece carries from the pick
 * to the drop. The touch gate closes at a drop and reopens once its outcome has played out, so
 * drops are resolved one at a time.
 */
#include "app/sceneWidgets/SizeMatch/SizeMatchingController.hpp"

#include "app/utilities/ConfettiParticles.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/platform/Console.hpp"

namespace app::SizeMatch {

std::shared_ptr<SizeMatchingController> SizeMatchingController::init(const WidgetContext& context,
                                                                     SizeMatchingControllerDef def) {
  return std::shared_ptr<SizeMatchingController>(new SizeMatchingController(context, std::move(def)));
}

SizeMatchingController::SizeMatchingController(const WidgetContext& context, SizeMatchingControllerDef def)
    : RoundController(context, std::move(def.round)),
      data_(def.data ? std::move(*def.data) : SizeMatchUpData::load(context)),
      drag_(context.touch, {.tolerance = kTolerance,
                            .gateOpen = [this] { return touchOpen(); },
                            .consumeWhileOpen = true,
                            .onPick = [this](DragPiece& p) { picked(p); },
                            .onMove = [this](DragPiece& p) { moved(p); },
                            .onDrop = [this](DragPiece& p, DragTarget* t) { dropped(p, t); }}) {
  id = "size_matching";
  frontsLayer_ = engine::make<engine::Group>(this);
  frontsLayer_->id = "basket_fronts";
  frontsLayer_->alpha = 0;
  objectsLayer_ = engine::make<engine::Group>(this);
  objectsLayer_->id = "size_objects";
  // A context without the confetti module (a widget test) still plays, without confetti.
  confetti_ = ConfettiParticlesModule(context).init();
}

void SizeMatchingController::start() {
  if (!data_.usable()) {
    tasks().timer(0, [this] { reportNoRound(); });
    return;
  }
  playInstruction("hello_little_explorer");
  delay_ = tasks().timer(kStartMs, [this] { showObject(); });
}

void SizeMatchingController::showObject() {
  if (stopped() || !data_.usable()) return;
  generateImageSet();
  moveBasketOnScreen();
}

void SizeMatchingController::generateImageSet() {
  clearRound();
  Utility& u = context().utility;
  // The draw counts from 1, so 1 is taken off for the index. The pointer stays valid across rounds
  // because data_.objects is not changed after construction.
  roundObject_ =
      &data_.objects[static_cast<size_t>(u.randomInt(1, static_cast<int>(data_.objects.size())) - 1)];
  // Two shuffles in one millisecond: drawn from the generator as it stands, never reseeded, so
  // the objects' sizes and the baskets' are placed independently.
  std::vector<ObjectSize> sizes = data_.objectSizes;
  u.shuffle(sizes);
  for (size_t i = 0; i < 3; ++i) {
    auto o = ObjectImage::init(context(), {.data = *roundObject_});
    o->id = "object_" + sizes[i].tag;
    o->setPosition(kSlotX[i], kSlotY);
    objectsLayer_->insert(o);
    objects_.push_back(o);
    DragPiece& p = drag_.addPiece(o, sizes[i].tag, o->picture().get());
    // Out of play until its timer in moveObjectOnScreen() fires, since the baskets grow in first.
    p.inPlay = false;
  }
  std::vector<BasketSize> rows = data_.basketSizes;
  u.shuffle(rows);
  for (size_t i = 0; i < 3; ++i) {
    auto b = Basket::init(context(), {.data = rows[i], .path = Basket::kBack});
    b->id = "basket_" + rows[i].tag;
    b->setPosition(kSlotX[i], kBasketBottom);
    objectsLayer_->insert(b);
    baskets_.push_back(b);
    drag_.addTarget(b, rows[i].tag, b->picture().get());
    auto f = engine::make<engine::Image>(frontsLayer_.get(), Basket::kFront, rows[i].width, rows[i].height);
    f->id = "basket_front_" + rows[i].tag;
    f->setAnchor(0.5f, 1);
    f->setPosition(kSlotX[i], kBasketBottom);
    // Too small to notice. The fronts share one layer's alpha, so the front of a basket that is
    // still empty must stay tiny when another landing shows the layer; landed() gives each front
    // its basket's scale.
    f->xScale = f->yScale = 0.01f;
    fronts_.push_back(f);
  }
  // The objects are drawn over the basket backs.
  for (auto& o : objects_) o->toFront();
  frontsLayer_->alpha = 0;
  // The object sizes as they stand on the slots, for the grow-in.
  for (size_t i = 0; i < 3; ++i) objects_[i]->tag = sizes[i].tag;
}

void SizeMatchingController::moveBasketOnScreen() {
  for (size_t i = 0; i < baskets_.size(); ++i) {
    // Gives 250, 750 and 1250 ms for the three baskets; the pop sound runs on the same delay.
    const auto delay = static_cast<engine::Ms>(500 * (i + 1) - 250);
    const bool last = i + 1 == baskets_.size();
    baskets_[i]->basketOnScreen(baskets_[i]->size().scale, delay, [this, last] {
      if (last) moveObjectOnScreen();
    });
    soundTimers_.push_back(tasks().timer(delay, [this] { playSFX("pop_1"); }));
  }
}

void SizeMatchingController::moveObjectOnScreen() {
  for (size_t i = 0; i < objects_.size(); ++i) {
    // Gives 200, 600 and 1000 ms. Only the last object's callback calls ready(), so the
    // instruction and the wobble wait for the whole row.
    const auto delay = static_cast<engine::Ms>(400 * (i + 1) - 200);
    const bool last = i + 1 == objects_.size();
    auto o = objects_[i];
    float scale = 1;
    for (auto& s : data_.objectSizes)
      if (s.tag == o->tag) scale = s.scale;
    // It takes touches from the moment it starts growing in; the gate decides.
    soundTimers_.push_back(tasks().timer(delay, [this, o] {
      if (DragPiece* p = drag_.pieceOf(o.get())) p->inPlay = true;
      playSFX("bubble_pop");
    }));
    o->objectImgOnScreen(scale, delay, [this, last] {
      if (last) ready();
    });
  }
}

// In the first round the gate opens 5000 ms after the instruction is started; later rounds skip
// the instruction and open it at once.
void SizeMatchingController::ready() {
  if (takeFirstRound()) {
    playInstruction("drag_object_in_basket_of_same_size");
    delay_ = tasks().timer(kFirstGateMs, [this] { setTouchState(true); });
  } else {
    setTouchState(true);
  }
  animateObject();
}

void SizeMatchingController::animateObject() {
  for (auto& o : objects_) {
    DragPiece* p = drag_.pieceOf(o.get());
    // A held object is not wobbled against the finger; it wobbles again once let go.
    if (o->isCompleted || (p && p->isFocus)) continue;
    o->animateObject();
  }
}

// Compares with draggedTag_, the key of the last piece picked, not with the object's own key, so
// the answer is meaningful only for the object being dragged.
Basket* SizeMatchingController::isObjectOnCorrectBasket(const ObjectImage& object) const {
  DragPiece* p = drag_.pieceOf(&object);
  if (!p) return nullptr;
  for (auto& b : baskets_)
    if (b->tag() == draggedTag_ && DragToTarget::centresWithin(*object.picture(), *b->picture(), kTolerance))
      return b.get();
  return nullptr;
}

Basket* SizeMatchingController::getCBasketId(const std::string& tag) const {
  for (auto& b : baskets_)
    if (b->tag() == tag) return b.get();
  return nullptr;
}

engine::Point SizeMatchingController::getXYCurrentPositionForBasket(const std::string& tag) const {
  Basket* b = getCBasketId(tag);
  if (!b) return {};
  // The bounds are read afresh, so the basket's scale at the moment of the call counts. Bounds
  // from 100 to 300 across with a top of 400 give the content point (200, 400), which is then
  // converted.
  engine::Bounds box = b->picture()->contentBounds();
  return contentToLocal(static_cast<float>((box.xMin + box.xMax) / 2), static_cast<float>(box.yMin));
}

// Each move sets every basket, so one the object has just left shrinks back without a separate
// leave event. The size tag is not looked at: a basket of the wrong size grows too and gives no
// hint.
void SizeMatchingController::handleScale(const ObjectImage& object) {
  for (auto& b : baskets_) {
    const bool under = DragToTarget::centresWithin(*object.picture(), *b->picture(), kTolerance);
    b->xScale = b->yScale = under ? b->size().scaledUp : b->size().scale;
  }
}

void SizeMatchingController::resetScale() {
  for (auto& b : baskets_) b->xScale = b->yScale = b->size().scale;
}

void SizeMatchingController::picked(DragPiece& p) {
  auto* o = static_cast<ObjectImage*>(p.object.get());
  draggedTag_ = p.key;
  o->stopObjAnimation();
  // Added rather than set, because the objects may rest at different scales: one at 0.6 goes to
  // 0.7. dropped() takes off the same 0.1, so the two must change together.
  o->xScale += 0.1f;
  o->yScale += 0.1f;
  objectsLayer_->toFront();
  o->toFront();
}

void SizeMatchingController::moved(DragPiece& p) {
  handleScale(*static_cast<ObjectImage*>(p.object.get()));
}

void SizeMatchingController::dropped(DragPiece& p, DragTarget* t) {
  auto o = std::static_pointer_cast<ObjectImage>(p.object);
  // Closed while the object moves into the basket or back to its start. Both branches reopen it
  // later: a miss when the object is back, a hit at the end of the celebration in landed().
  setTouchState(false);
  if (t) {
    // Taken now, while the basket may still show its hover size.
    const engine::Point top = getXYCurrentPositionForBasket(draggedTag_);
    p.placed = true;
    o->isCompleted = true;
    const std::string tag = draggedTag_;
    o->objectInBasket(top.x, top.y - 30, [this, tag] { landed(tag); });
  } else {
    playSFX("wrong");
    o->moveObjectBack(p.startX, p.startY, [this, o] {
      setTouchState(true);
      o->animateObject();
    });
  }
  resetScale();
  o->xScale -= 0.1f;
  o->yScale -= 0.1f;
}

void SizeMatchingController::landed(const std::string& tag) {
  Basket* b = getCBasketId(tag);
  if (!b) return;
  for (auto& f : fronts_)
    if (f->id == "basket_front_" + tag) f->xScale = f->yScale = b->xScale;
  frontsLayer_->alpha = 1;
  frontsLayer_->toFront();
  const engine::Point top = getXYCurrentPositionForBasket(tag);
  delay_ = tasks().timer(400, [this, top] {
    playSFX("correct");
    // Shared by both ways out below: at once without confetti, otherwise when the burst completes.
    // If it did not run, the gate would stay shut after a hit.
    auto done = tasks().guard([this] {
      setTouchState(true);
      roundEndTest();
    });
    if (!confetti_) {
      done();
      return;
    }
    objectsLayer_->insert(confetti_);
    confetti_->start({.x = top.x,
                      .y = top.y - 10,
                      .xDistance = 50,
                      .yDistance = 100,
                      .direction = BurstDirection::Upward,
                      .confettiType = ConfettiType::ColouredConfetti,
                      .numberOfCofettiRequired = 50,
                      .onComplete = done});
  });
}

void SizeMatchingController::roundEndTest() {
  for (auto& o : objects_)
    if (!o->isCompleted) return;
  // The gate stays open: every object is in, and the next round's objects may be picked as they
  // grow in.
  frontsLayer_->alpha = 0;
  // The baskets leave together, and the last one's callback alone clears and reports, so the next
  // round is asked for once.
  for (size_t i = 0; i < baskets_.size(); ++i) {
    const bool last = i + 1 == baskets_.size();
    baskets_[i]->removeBasket(0, [this, last] {
      if (!last) return;
      clearRound();
      reportNextRound();
    });
  }
}

void SizeMatchingController::clearRound() {
  drag_.clear();
  for (auto& o : objects_) {
    o->stop();
    o->removeSelf();
  }
  for (auto& b : baskets_) {
    b->stop();
    b->removeSelf();
  }
  for (auto& f : fronts_) f->removeSelf();
  objects_.clear();
  baskets_.clear();
  fronts_.clear();
  soundTimers_.clear();
}

// Halts what could still fire: the drag, the pending delay, the sounds and the confetti. Objects
// and baskets stay in place; clearRound() is what removes them.
void SizeMatchingController::stopContent() {
  drag_.cancel();
  if (delay_) delay_->cancel();
  for (auto& t : soundTimers_)
    if (t) t->cancel();
  soundTimers_.clear();
  if (confetti_) {
    confetti_->stop();
    confetti_->removeSelf();
  }
}

}  // namespace app::SizeMatch
