/*
 * Builds the shelf, the child and a deal of toys, then runs the questions over them. placeToys
 * makes the toys, their drag pieces, the asking order and the one drop target together, and
 * aimTarget moves that target to the current question. Picks and drops arrive through the drag
 * rule's callbacks: a miss glides home and reopens touch, while a hit runs through rightDrop's
 * confetti to the "correct" report, the smoke and the toy's hiding. stop raises stopped_, which
 * the sound, report and reward callbacks test before acting.
 */
#include "app/sceneWidgets/ToysRoom/RandomGoodsInCupBoard.hpp"

#include "app/Geometry.hpp"
#include "app/sceneWidgets/Smoke.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/ConfettiParticles.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"
#include "engine/core/Handles.hpp"
#include "engine/display/Shapes.hpp"

namespace app {

namespace {
// The three columns' width: the shelf's width less four gaps of 60, shared by three.
constexpr float kGap = 60;
constexpr float kColumn = (RandomGoodsInCupBoard::kShelfWidth - 4 * kGap) / 3;
}  // namespace

std::shared_ptr<RandomGoodsInCupBoard> RandomGoodsInCupBoard::init(const WidgetContext& context,
                                                                   RandomGoodsInCupBoardDef def) {
  return std::shared_ptr<RandomGoodsInCupBoard>(new RandomGoodsInCupBoard(context, std::move(def)));
}

// The drag callbacks read touchOpen_ when asked, so setGoodsTouchState takes effect without
// telling drag_. The context is kept by reference and has to outlive the cupboard. The first toys
// are placed before the confetti exists, which placeToys allows for by adding them at the end of
// the group.
RandomGoodsInCupBoard::RandomGoodsInCupBoard(const WidgetContext& context, RandomGoodsInCupBoardDef def)
    : WidgetGroup(context.runtime),
      context_(context),
      def_(std::move(def)),
      drag_(context.touch,
            {.tolerance = kTolerance,
             .gateOpen = [this] { return touchOpen_; },
             .consumeWhileOpen = true,
             .onPick = [this](DragPiece& p) { picked(p); },
             .onMove = [this](DragPiece& p) { report(kToyMoved, static_cast<GoodsObject*>(p.object.get())); },
             .onDrop = [this](DragPiece& p, DragTarget* t) { dropped(p, t); }}) {
  id = "cupboard";
  shelf_ = engine::make<engine::Image>(this, "assets/toys_room/toy_shelf.png", kShelfWidth, kShelfHeight);
  shelf_->id = "shelf";
  shelf_->setPosition(0.3f * context.geometry._w, 0);
  kid_ = engine::make<engine::Image>(this, "assets/toys_room/kid.png", kKidWidth, kKidHeight);
  kid_->id = "kid";
  kid_->setPosition(shelf_->x - kShelfWidth / 2 - 75, kShelfHeight / 2 - 120);
  // The drop target is a point: a mark of no size, never drawn.
  auto mark = engine::make<engine::Rect>(this, 0.0f, 0.0f);
  mark->isVisible = false;
  target_ = mark;
  placeToys();
  confetti_ = ConfettiParticlesModule(context).init();
  insert(confetti_);
}

engine::Point RandomGoodsInCupBoard::shelfPlace(int k) const {
  const int c = (k - 1) % 3 + 1;
  const float h = 120;
  const float px = shelf_->x - 235 + kGap * c + kColumn * (c - 1);
  const float py = k <= 3 ? -0.15f * h : k <= 6 ? kShelfHeight / 2 - 0.75f * h - 3 : -1.5f * h - 3;
  return {px, py};
}

engine::Point RandomGoodsInCupBoard::bubbleAnchor() const {
  return {kid_->x + 50, -0.25f * kid_->y};
}

void RandomGoodsInCupBoard::placeToys() {
  drag_.clear();
  for (auto& t : toys_) {
    t->stop();
    t->removeSelf();
  }
  toys_.clear();
  Utility& u = context_.utility;
  const std::vector<int> drawn =
      u.getRandomArray(static_cast<int>(GoodsData::kShelfPlaces), def_.data->size());
  // The asking order is a shuffled copy: drawn keeps the order of the shelf places, so a toy's
  // place says nothing about when it is asked.
  order_ = drawn;
  u.shuffleTable(order_);
  question_ = 1;
  for (size_t i = 0; i < drawn.size(); ++i) {
    const GoodsItem& item = def_.data->at(drawn[i]);
    auto toy = GoodsObject::init(context_, {.imagePath = item.imgData.path,
                                            .imageWidth = item.imgData.width,
                                            .imageHeight = item.imgData.height});
    toy->id = "toy_" + item.stem();
    toy->toyId = drawn[i];
    const engine::Point at = shelfPlace(static_cast<int>(i) + 1);
    toy->setPosition(at.x, at.y);
    toy->startX = at.x;
    toy->startY = at.y;
    // Above the shelf and the child, below the confetti.
    insert(confetti_ ? static_cast<size_t>(indexOf(confetti_.get())) : numChildren(), toy);
    toys_.push_back(toy);
    // The key is the toy's id as text, the same form aimTarget gives the target: with toy 7 asked,
    // both read "7".
    drag_.addPiece(toy, std::to_string(drawn[i]));
  }
  // The target is registered anew after the clear above, and the pointer renewed with it, before
  // aimTarget writes the key through it.
  targetRule_ = &drag_.addTarget(target_, "");
  aimTarget();
}

void RandomGoodsInCupBoard::dealShelf() {
  placeToys();
}

void RandomGoodsInCupBoard::aimTarget() {
  const int current = getFirstQIndex();
  if (current == 0) return;
  // Meets the silhouette of a bubble placed at bubbleAnchor: the child stands at y 133, so this
  // gives bubbleYFactor - 125, and the bubble gives -33.25 - 92 + bubbleYFactor, a quarter unit
  // away. In x both come to child x - 69, the bubble's from 50 - 119.
  target_->setPosition(kid_->x - 69, -kid_->y + def_.data->at(current).bubbleYFactor + 8);
  targetRule_->key = std::to_string(current);
}

// Gives the current question's toy id, not just the first one's. question_ counts from 1, and the
// result 0 means no question, so a toy with id 0 could not be asked.
int RandomGoodsInCupBoard::getFirstQIndex() const {
  return question_ >= 1 && question_ <= static_cast<int>(order_.size())
             ? order_[static_cast<size_t>(question_ - 1)]
             : 0;
}

int RandomGoodsInCupBoard::setNextQuestion() {
  ++question_;
  aimTarget();
  return getFirstQIndex();
}

void RandomGoodsInCupBoard::showToys(std::function<void()> done) {
  auto finished = std::make_shared<std::function<void()>>(std::move(done));
  for (size_t i = 0; i < toys_.size(); ++i) {
    const engine::Ms delay = kToyStep * static_cast<engine::Ms>(i + 1) - 1;
    const bool last = i + 1 == toys_.size();
    toys_[i]->show(delay, [finished, last] {
      if (last && *finished) (*finished)();
    });
    tasks().timer(delay, [this] {
      if (!stopped_ && context_.sounds) context_.sounds->playSFX("pop_2");
    });
  }
}

void RandomGoodsInCupBoard::report(const char* phase, GoodsObject* toy) {
  if (stopped_ || !def_.callback) return;
  ToyEvent e;
  e.phase = phase;
  e.target = this;
  e.toy = toy;
  def_.callback(e);
}

void RandomGoodsInCupBoard::picked(DragPiece& p) {
  auto* toy = static_cast<GoodsObject*>(p.object.get());
  toy->isFocus = true;
  // This lifts the toy above the confetti as well, which is why rightDrop brings the confetti to
  // the front again.
  toy->toFront();
  toy->setFocused();
  report(kToyPicked, toy);
}

void RandomGoodsInCupBoard::dropped(DragPiece& p, DragTarget* t) {
  auto toy = std::static_pointer_cast<GoodsObject>(p.object);
  toy->isFocus = false;
  // Closed for the flight either way. A miss opens touch again on landing; after a hit nothing in
  // this class does, so the owner has to call setGoodsTouchState for the next question.
  setGoodsTouchState(false);
  if (stopped_) return;
  if (t) {
    p.placed = true;
    if (context_.sounds) context_.sounds->playSFX("eye_blink");
    toy->moveToCorrect(target_->x, target_->y, [this, toy] { rightDrop(toy); });
    return;
  }
  if (context_.sounds) context_.sounds->playSFX("wrong");
  toy->moveBack(toy->startX, toy->startY, [this] {
    if (!stopped_) setGoodsTouchState(true);
  });
}

void RandomGoodsInCupBoard::rightDrop(const std::shared_ptr<GoodsObject>& toy) {
  confetti_->toFront();
  tasks().timer(kBurstDelay, [this, toy] {
    confetti_->start({.x = kid_->x - 50,
                      .y = -kid_->y,
                      .xDistance = 100,
                      .yDistance = 100,
                      .direction = BurstDirection::Circular,
                      .confettiType = ConfettiType::ColouredConfetti,
                      .numberOfCofettiRequired = kConfettiPieces,
                      .onComplete = tasks().guard([this, toy] {
                        if (stopped_) return;
                        if (context_.sounds) context_.sounds->playSFX("correct");
                        // The report comes first, so a callback that stops the cupboard gets no
                        // puff: smokeAnimOnRightAnswer tests stopped_ itself.
                        report(kCorrect);
                        smokeAnimOnRightAnswer();
                        toy->doHide();
                      })});
  });
}

void RandomGoodsInCupBoard::smokeAnimOnRightAnswer() {
  removeSmoke();
  if (stopped_ || !context_.engine) return;
  smoke_ = Smoke::makeSprite(this, runtime(), context_.engine->files());
  if (!smoke_) return;
  smoke_->setPosition(kid_->x - 50, -kid_->y);
  smoke_->xScale = smoke_->yScale = kSmokeScale;
  smoke_->play();
  smokeTimer_ = tasks().timer(kSmokeLife, [this] { removeSmoke(); });
}

void RandomGoodsInCupBoard::removeSmoke() {
  // The timer goes first: left running, one from an earlier puff would take away a newer one.
  engine::cancelAndReset(smokeTimer_);
  if (!smoke_) return;
  smoke_->pause();
  smoke_->removeSelf();
  smoke_.reset();
}

void RandomGoodsInCupBoard::stop() {
  // Raised before the teardown, so a drop delivered during it ends in dropped at the stopped_
  // test, with no sound and no flight.
  stopped_ = true;
  touchOpen_ = false;
  drag_.cancel();
  removeSmoke();
  if (confetti_) confetti_->stop();
  for (auto& t : toys_) t->stop();
  WidgetGroup::stop();
}

}  // namespace app
