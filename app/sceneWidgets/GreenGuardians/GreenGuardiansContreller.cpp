/*
 * Runs sorting rounds in which waste items are dragged into the bin of their own type. A round
 * goes from dealing to the items' entrance, the bins' drop, dragging, and then the bins' removal
 * and a report; each stage is started by the last callback of the one before. Bins and items are
 * matched by tag, which is also their key in drag_. Touch is open only while the round waits for a
 * drag, so a second item cannot be moved during an animation. clearRound takes a round apart, both
 * before a deal and after a finished one.
 */
#include "app/sceneWidgets/GreenGuardians/GreenGuardiansContreller.hpp"

#include "app/Geometry.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/ConfettiParticles.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/platform/Console.hpp"

namespace app::greenguardians {

using namespace engine::easing;

std::shared_ptr<GreenGuardiansContreller> GreenGuardiansContreller::init(const WidgetContext& context,
                                                                         GreenGuardiansContrellerDef def) {
  return std::shared_ptr<GreenGuardiansContreller>(new GreenGuardiansContreller(context, std::move(def)));
}

// A table that is not usable is replaced by a freshly loaded one. The drag callbacks capture this,
// and touchOpen decides whether drag_ accepts a touch.
GreenGuardiansContreller::GreenGuardiansContreller(const WidgetContext& context,
                                                   GreenGuardiansContrellerDef def)
    : RoundController(context, std::move(def.round)),
      data_(def.data.usable() ? std::move(def.data) : GreenGuardiansData::load(ItemCheck::from(context, {}))),
      drag_(context.touch, {.tolerance = kTolerance,
                            .offset = {0, 0},
                            .gateOpen = [this] { return touchOpen(); },
                            .consumeWhileOpen = true,
                            .onPick = [this](DragPiece& p) { picked(p); },
                            .onMove = [this](DragPiece& p) { moved(p); },
                            .onDrop = [this](DragPiece& p, DragTarget* t) { dropped(p, t); }}) {
  // Round work has its own task set, so clearRound can cancel it without cancelling what runs on
  // tasks(), such as the timer in start.
  round_ = std::make_unique<engine::Tasks>(context.runtime, this);
  confetti_ = ConfettiParticlesModule(context).init();
  confetti_->id = "green_guardians_confetti";
  insert(confetti_);
}

void GreenGuardiansContreller::start() {
  playInstruction(kGreeting);
  tasks().timer(kIntroWait, [this] { playNextLevel(); });
}

void GreenGuardiansContreller::playNextLevel() {
  if (stopped()) return;
  getGarbageImage();
  // Empty when no round could be made, which getGarbageImage has already reported.
  if (garbages_.empty()) return;
  moveGarbageOnScreen();
}

void GreenGuardiansContreller::getGarbageImage() {
  // A round being dealt takes no touches until its bins have landed.
  enableTouch(false);
  clearRound();
  const int n = static_cast<int>(data_.garbageTypes.size());
  // Checked again because the table loaded in the constructor may be unusable too.
  if (!data_.usable() || n < GreenGuardiansData::kTypesPerRound) {
    engine::consoleLine("green guardians: the waste table cannot make a round; the screen leaves");
    reportNoRound();
    return;
  }
  Utility& u = context().utility;
  // Positions count from 1. One position indexes both garbageTypes and baskets, so the two lists
  // must keep the same order; signs and items are looked up by name, and at() throws if a name is
  // missing.
  for (int position : u.getRandomArray(GreenGuardiansData::kTypesPerRound, n)) {
    const std::string& name = data_.garbageTypes[static_cast<size_t>(position - 1)];
    auto bin = Basket::init(context(), {.data = data_.baskets[static_cast<size_t>(position - 1)],
                                        .tagImage = data_.garbageBasketIndicators.at(name),
                                        .tag = name});
    bin->id = "bin_" + name;
    insert(bin);
    baskets_.push_back(bin);
    const auto& items = data_.garbageObjects.at(name);
    auto item = Garbage::init(
        context(), {.data = items[static_cast<size_t>(u.randomInt(1, static_cast<int>(items.size())) - 1)],
                    .tag = name});
    item->id = "item_" + name;
    insert(item);
    garbages_.push_back(item);
  }
  // The confetti was inserted in the constructor, so the new bins and items would otherwise lie
  // over it.
  confetti_->toFront();
}

void GreenGuardiansContreller::moveGarbageOnScreen() {
  const Geometry& g = context().geometry;
  struct Lane {
    float outer, inner;
  };
  // One lane per side, so a round may hold at most two items, or lanes[i] would run past the end.
  // With _w = 500, an item slides from -600 to -125 or from 600 to 125.
  std::vector<Lane> lanes{{-(g._w + 100), -0.25f * g._w}, {g._w + 100, 0.25f * g._w}};
  context().utility.shuffleTable(lanes);
  for (size_t i = 0; i < garbages_.size(); ++i) {
    auto& item = garbages_[i];
    item->x = lanes[i].outer;
    item->y = 0.7f * g._h;
    drag_.addPiece(item, item->tag(), item->picture().get());
    // Items start at 500 and 1500 ms. Each takes 300 + 150 + 150 = 600 ms, so the bins are called
    // in 2100 ms after the deal.
    const engine::Ms delay = 1000 * static_cast<engine::Ms>(i + 1) - 500;
    const bool last = i + 1 == garbages_.size();
    item->moveGarbageImg(delay, lanes[i].inner, [this, last] {
      if (last) moveBasketOnScreen();
    });
    round_->timer(delay, [this] { playSFX("swish"); });
  }
}

void GreenGuardiansContreller::moveBasketOnScreen() {
  const Geometry& g = context().geometry;
  for (size_t i = 0; i < baskets_.size(); ++i) {
    auto& bin = baskets_[i];
    // Must precede the placing: anchoring later would add the distance to the base to the y set
    // below.
    bin->anchorAtBase();
    bin->x = (i == 0 ? -0.25f : 0.25f) * g._w;
    // The base starts a full box height above the top edge, so the whole bin is out of sight.
    bin->y = -g._h - bin->boxHeight();
    drag_.addTarget(bin, bin->tag(), bin->picture().get());
    const engine::Ms delay = 1000 * static_cast<engine::Ms>(i + 1) - 500;
    const bool last = i + 1 == baskets_.size();
    bin->moveBasketImg(delay, kBaseBelowCentre * bin->boxHeight(), [this, last] {
      if (!last) return;
      // Touch opens only when the last bin has landed, and in the first round kFirstGate later
      // still, after the how-to instruction has begun.
      if (takeFirstRound()) {
        playInstruction(kHowTo);
        round_->timer(kFirstGate, [this] { enableTouch(true); });
      } else {
        enableTouch(true);
      }
    });
    round_->timer(delay, [this] { playSFX("pop_1"); });
  }
}

std::shared_ptr<Basket> GreenGuardiansContreller::basketOf(const std::string& tag) const {
  for (const auto& b : baskets_)
    if (b->tag() == tag) return b;
  return nullptr;
}

void GreenGuardiansContreller::picked(DragPiece& p) {
  // The cast holds because only Garbage items are registered as pieces.
  auto* item = static_cast<Garbage*>(p.object.get());
  item->startX = p.startX;
  item->startY = p.startY;
  item->isFocus = true;
  item->setScale(1.2f);
  item->toFront();
}

void GreenGuardiansContreller::moved(DragPiece& p) {
  // Only the bin of the item's own type answers to it. It is measured at rest: a grown bin's
  // centre stands higher, and measuring that would make it shrink and grow again under a still
  // finger at the edge of the window.
  for (const auto& t : drag_.targets()) {
    if (t->key != p.key) continue;
    auto bin = std::static_pointer_cast<Basket>(t->object);
    // Shrinking first gives within the resting size to measure; the bin grows again at once if the
    // item is still inside.
    bin->scaleDownBasket();
    if (drag_.within(p, *t)) bin->scaleUpBasket();
  }
}

void GreenGuardiansContreller::dropped(DragPiece& p, DragTarget*) {
  auto item = std::static_pointer_cast<Garbage>(p.object);
  item->isFocus = false;
  if (auto own = basketOf(p.key)) own->scaleDownBasket();
  item->setScale(1);
  // The drop is judged against the bin at rest, as the highlight was.
  DragTarget* t = drag_.acceptingTarget(p);
  // Closed until the item has flown back or, after a right drop, until its confetti burst ends.
  enableTouch(false);
  if (!t) {
    playSFX("wrong");
    item->moveGarbageBack(p.startX, p.startY, [this] { enableTouch(true); });
    return;
  }
  p.placed = true;
  item->sorted = true;
  moveContainer(std::static_pointer_cast<Basket>(t->object), item);
}

void GreenGuardiansContreller::moveContainer(const std::shared_ptr<Basket>& basket,
                                             const std::shared_ptr<Garbage>& item) {
  // A clipping window of the bucket's size: the item vanishes as it sinks past the window's lower
  // edge, as if it went into the bin.
  auto clip = engine::make<engine::Container>(this, basket->picture()->width(), basket->picture()->height());
  clip->id = "clip_" + basket->tag();
  clip->x = basket->x;
  clip->y = 0.25f * basket->y;
  containers_.push_back(clip);
  // The item goes into the window with its transform reset, at the window's centre.
  item->removeSelf();
  clip->insert(item);
  item->x = item->y = 0;
  item->setScale(1);
  item->rotation = 0;
  // Delay, time and easing equal those of the item's rise in moveGarbageIntoBasket, so window and
  // item move in step.
  containerTrans_.push_back(
      round_->to(clip, {.y = kContainerTop, .time = 450, .delay = 150, .easing = inOutSine}));
  item->moveGarbageIntoBasket(basket->y, [this, basket, item] {
    item->isVisible = false;
    basket->animateLikePulseBasket();
    playSFX("correct");
    confetti_->toFront();
    confetti_->start({.x = basket->x,
                      .y = -55,
                      .xDistance = 45,
                      .yDistance = 140,
                      .direction = BurstDirection::Upward,
                      .confettiType = ConfettiType::ColouredConfetti,
                      .numberOfCofettiRequired = 100,
                      .onComplete = round_->guard([this] { burstEnded(); })});
  });
}

void GreenGuardiansContreller::burstEnded() {
  if (stopped()) return;
  // Counted when the burst ends, not at the drop, so the last item's confetti finishes before the
  // bins leave.
  ++sorted_;
  if (sorted_ < static_cast<int>(garbages_.size()))
    enableTouch(true);
  else
    endRound();
}

void GreenGuardiansContreller::endRound() {
  enableTouch(false);
  for (size_t i = 0; i < baskets_.size(); ++i) {
    // Bins puff at 500 and 1500 ms and turn invisible 300 ms later, so a two-bin round is cleared
    // at 1500 + 300 + 50 = 1850 ms.
    const engine::Ms delay = 1000 * static_cast<engine::Ms>(i + 1) - 500;
    const bool last = i + 1 == baskets_.size();
    round_->timer(delay, [this] { playSFX("explosion"); });
    baskets_[i]->removeBasketsFromScreen(delay, [this, last] {
      if (!last) return;
      round_->timer(50, [this] {
        // Cleared before reporting, so the receiver finds no bins or items of the old round.
        clearRound();
        reportNextRound();
      });
    });
  }
}

void GreenGuardiansContreller::stopContainerTrans() {
  for (auto& t : containerTrans_)
    if (t) t->cancel();
  containerTrans_.clear();
}

void GreenGuardiansContreller::clearRound() {
  // Timers and drags end before the items and bins are released, so neither can act on an object
  // being removed. On a first deal the lists are empty and the loops do nothing.
  round_->cancelAll();
  drag_.clear();
  stopContainerTrans();
  for (auto& item : garbages_) {
    item->stop();
    item->removeSelf();
  }
  for (auto& bin : baskets_) {
    bin->stop();
    bin->removeSelf();
  }
  for (auto& c : containers_) c->removeSelf();
  garbages_.clear();
  baskets_.clear();
  containers_.clear();
  sorted_ = 0;
}

// Unlike clearRound, this leaves bins and items in place but takes the confetti out of the widget,
// and getGarbageImage does not put it back.
void GreenGuardiansContreller::stopContent() {
  round_->cancelAll();
  drag_.cancel();
  stopContainerTrans();
  if (confetti_) {
    confetti_->stop();
    confetti_->removeSelf();
  }
}

}  // namespace app::greenguardians
