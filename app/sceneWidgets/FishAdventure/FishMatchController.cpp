/*
 * Runs the colour-sorting rounds as a chain of callbacks. start() leads through a timer to
 * generateFishes(), which builds baskets and fish and registers them with drag_; the last fish's
 * arrival calls basketsIn(), and the last basket's arrival opens touch. From then on drag_ calls
 * picked(), moved() and dropped(). Each drop closes touch, and the animation that answers it opens
 * touch again from its callback. An accepted fish ends in roundEndTest(), which lets play go on or
 * removes the baskets, clears the round and reports that the next one is due.
 */
#include "app/sceneWidgets/FishAdventure/FishMatchController.hpp"

#include "app/Services.hpp"
#include "app/utilities/BubbleConfetti.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/platform/Console.hpp"

namespace app {

namespace {
// One x per basket, used by index for the basket and for its front image alike, so the two line
// up. A round draws exactly three colours to match.
constexpr float kBasketX[3] = {-300, 0, 300};
constexpr float kBasketBottom = 300;
}  // namespace

std::shared_ptr<FishMatchController> FishMatchController::init(const WidgetContext& context,
                                                               FishMatchControllerDef def) {
  return std::shared_ptr<FishMatchController>(new FishMatchController(context, std::move(def)));
}

FishMatchController::FishMatchController(const WidgetContext& context, FishMatchControllerDef def)
    : RoundController(context, std::move(def.round)),
      data_(def.data.empty() ? ItemDataTable::load(kData, ItemCheck::from(context)) : std::move(def.data)),
      drag_(context.touch, {.tolerance = kTolerance,
                            .offset = {0, kFingerOffsetY},
                            .gateOpen = [this] { return touchOpen(); },
                            .consumeWhileOpen = true,
                            .onPick = [this](DragPiece& p) { picked(p); },
                            .onMove = [this](DragPiece& p) { moved(p); },
                            .onDrop = [this](DragPiece& p, DragTarget* t) { dropped(p, t); }}) {
  // Created before the play layer and so beneath it; dropped() raises it once a fish has been
  // accepted.
  frontLayer_ = engine::make<engine::Group>(this);
  frontLayer_->id = "fish_fronts";
  frontLayer_->alpha = 0;
  playLayer_ = engine::make<engine::Group>(this);
  playLayer_->id = "fish_play";
  // A context without the bubble module (a widget test) still plays, without bubbles.
  bubbles_ = BubbleConfettiModule(context).init();
  playLayer_->insert(bubbles_);
}

void FishMatchController::start() {
  playInstruction("dive_into_the_ocean");
  tasks().timer(1600, [this] { generateFishes(); });
}

void FishMatchController::generateFishes() {
  // Both the intro timer and nextRound() lead here, so a stopped controller must not start
  // building.
  if (stopped()) return;
  // After a finished round this finds nothing left to clear; it matters when a round is built over
  // an unfinished one.
  clearRound();
  frontLayer_->alpha = 0;
  playLayer_->toFront();
  // Three different colours cannot be drawn from a smaller table. Nothing has been added at this
  // point, so the scene stays without fish and touch is not opened.
  if (data_.size() < 3) {
    engine::consoleLine("fish adventure: fewer than three usable colours; no round can be built");
    return;
  }
  Utility& u = context().utility;
  std::vector<int> colours = u.getRandomArray(3, static_cast<int>(data_.size()));
  for (size_t i = 0; i < colours.size(); ++i) {
    const ItemRecord& r = data_.at(colours[i]);
    auto basket = Basket::init(context(), {.data = r.answerImg, .tag = r.tag});
    basket->id = "basket_" + r.tag;
    basket->setPosition(kBasketX[i], kBasketBottom);
    playLayer_->insert(basket);
    baskets_.push_back(basket);
    // Basket and fish are registered under the same tag, which is what pairs a fish with its
    // basket.
    drag_.addTarget(basket, r.tag, basket->picture().get());
    auto it = r.images.find("basketFrontImg");
    // Without an image of its own, the front is the whole basket picture, drawn at the same spot.
    const ImageSpec front = it != r.images.end() ? it->second : r.answerImg;
    auto f = engine::make<engine::Image>(frontLayer_.get(), front.path, front.width, front.height);
    f->id = "basket_front_" + r.tag;
    // Anchored at the middle of its lower edge, so images of different heights all stand on
    // kBasketBottom.
    f->setAnchor(0.5f, 1);
    f->setPosition(kBasketX[i], kBasketBottom);
    fronts_.push_back(f);
  }
  // Fish k takes the colour of basket ((k - 1) mod 3) + 1, so none is left empty.
  const int n = u.randomInt(5, 8);
  std::vector<int> fishColour;
  // With n = 5 the three colours get 2, 2 and 1 fish; with n = 8 they get 3, 3 and 2.
  for (int k = 1; k <= n; ++k) fishColour.push_back(colours[static_cast<size_t>((k - 1) % 3)]);
  // Shuffling after the colours are dealt out keeps those counts and only mixes the order in which
  // the fish appear.
  u.shuffleTable(fishColour);
  std::map<std::string, int> count;
  for (int i = 1; i <= n; ++i) {
    const ItemRecord& r = data_.at(fishColour[static_cast<size_t>(i - 1)]);
    auto fish = Fish::init(context(), {.data = r.questionImg, .tag = r.tag, .voiceKey = r.voiceKey});
    // The counter runs per colour, so the ids stay distinct: the second fish tagged "red" is
    // "fish_red_2".
    fish->id = "fish_" + r.tag + "_" + std::to_string(++count[r.tag]);
    fish->setPosition(static_cast<float>(u.randomInt(-400, 400)), static_cast<float>(u.randomInt(-250, 0)));
    playLayer_->insert(fish);
    fishes_.push_back(fish);
    drag_.addPiece(fish, r.tag, fish->picture().get());
    const bool last = i == n;
    // The time grows by 160 ms a fish, 159 for the first and 799 for the fifth, so the last fish
    // has the longest and its callback brings the baskets in.
    fish->getFishOnScreen(160 * i - 1, [this, last] {
      if (last) basketsIn();
    });
  }
  // A fish that swims behind a basket is hidden by it.
  for (auto& b : baskets_) b->toFront();
  bubbles_->toFront();
}

void FishMatchController::basketsIn() {
  for (auto& f : fishes_) f->animateFish();
  for (size_t i = 0; i < baskets_.size(); ++i) {
    const auto k = static_cast<engine::Ms>(i + 1);
    const bool last = i + 1 == baskets_.size();
    // The baskets get 399, 799 and 1199 ms, and the pop timers below fire at 499, 899 and 1299 ms.
    // Just the last basket's callback goes on to open touch.
    baskets_[i]->moveBasketOnScreen(400 * k - 1, [this, last] {
      if (!last) return;
      if (takeFirstRound()) {
        playInstruction("help_fish_to_move_into_basket");
        // Touch waits 3000 ms after the spoken instruction begins; without an instruction it opens
        // at once.
        tasks().timer(3000, [this] { setTouchState(true); });
      } else {
        setTouchState(true);
      }
    });
    tasks().timer(400 * k + 99, [this] { playSFX("pop_1"); });
  }
}

void FishMatchController::picked(DragPiece& p) {
  auto* fish = static_cast<Fish*>(p.object.get());
  // An earlier accepted fish may have left the front layer on top, where it would cover the fish
  // now being dragged.
  playLayer_->toFront();
  fish->toFront();
  playWord(fish->voiceKey());
  fish->stopCFishAnimation();
  // The facing is kept as a factor of xScale: a facing of -1 gives -1.2, where a plain 1.2 would
  // turn the fish round.
  const float facing = fish->facing();
  fish->xScale = 1.2f * facing;
  fish->yScale = 1.2f;
}

void FishMatchController::moved(DragPiece& p) {
  // Runs on every move, so a basket gets scaleUp() or scaleDown() again even when its state has
  // not changed. Baskets that are no longer near are reset here too.
  std::vector<DragTarget*> near = drag_.targetsWithin(p);
  for (auto& b : baskets_) {
    bool lit = false;
    for (DragTarget* t : near) lit = lit || t->object == b;
    lit ? b->scaleUp() : b->scaleDown();
  }
}

void FishMatchController::dropped(DragPiece& p, DragTarget* t) {
  for (auto& b : baskets_) b->scaleDown();
  auto fish = std::static_pointer_cast<Fish>(p.object);
  setTouchState(false);
  // No target means the fish missed its basket. It returns to where the drag began, and swimming
  // is restarted because picked() stopped it.
  if (!t) {
    playSFX("wrong");
    fish->sendFishBackPosition(p.startX, p.startY, [this, fish] {
      setTouchState(true);
      fish->animateFish();
    });
    return;
  }
  auto basket = std::static_pointer_cast<Basket>(t->object);
  p.placed = true;
  // roundEndTest() counts this flag, while p.placed is the mark kept on the drag piece.
  fish->isCompleted = true;
  fish->xScale = fish->facing();
  fish->yScale = 1;
  fish->moveFishInBasket(basket->x, basket->y, [this, basket] {
    frontLayer_->alpha = 1;
    // Raising the fronts here makes them cover the fish in the basket.
    frontLayer_->toFront();
    tasks().timer(400, [this, basket] {
      playSFX("correct");
      bubbles_->toFront();
      // The burst starts at the basket's upper edge: a picture 120 high standing at y 300 gives y
      // 180.
      bubbles_->waterBubbleConfettie({.x = basket->x,
                                      .y = basket->y - basket->pictureHeight(),
                                      .xDistance = 80,
                                      .yDistance = 50,
                                      .direction = BurstDirection::Upward,
                                      .numberOfCofettiRequired = 20,
                                      .onComplete = tasks().guard([this] {
                                        // Touch opens before the test, because the test closes it
                                        // again when the round is over. In the reverse order it
                                        // would stay open while the baskets leave.
                                        setTouchState(true);
                                        roundEndTest();
                                      })});
    });
  });
}

void FishMatchController::roundEndTest() {
  for (auto& f : fishes_)
    if (!f->isCompleted) return;
  setTouchState(false);
  playSFX("pop_1");
  frontLayer_->alpha = 0;
  for (size_t i = 0; i < baskets_.size(); ++i) {
    const bool last = i + 1 == baskets_.size();
    baskets_[i]->removeBasket([this, last] {
      // Clearing stops and removes all the baskets, so it waits for the last one's callback.
      if (!last) return;
      setTouchState(false);
      clearRound();
      reportNextRound();
    });
  }
}

void FishMatchController::clearRound() {
  // The drag helper lets go of its pieces and targets before the objects themselves are stopped
  // and removed.
  drag_.clear();
  for (auto& f : fishes_) {
    f->stop();
    f->removeSelf();
  }
  for (auto& b : baskets_) {
    b->stop();
    b->removeSelf();
  }
  for (auto& f : fronts_) f->removeSelf();
  fishes_.clear();
  baskets_.clear();
  fronts_.clear();
}

void FishMatchController::stopContent() {
  drag_.cancel();
  if (bubbles_) {
    bubbles_->stop();
    bubbles_->removeSelf();
  }
}

}  // namespace app
