#pragma once
// Size matching's round controller. One object of the ten shows three times across the upper
// half, small, medium and large, and three baskets of the three sizes stand below; the two rows
// are shuffled apart, so an object often stands over a basket of another size. The child drags
// each object into the basket of its own size (tolerance 75 on each axis, tested at the release,
// the basket under the object growing while it hovers); it sinks behind the basket's front. With
// all three in, the baskets fade and the round is won.
//
// It stands at the screen centre; positions are relative to it, y downwards. Two layers: the
// fronts layer (hidden until a landing, then raised over the other) and the objects layer
// (objects, basket backs, confetti), which a lifted object raises again.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sceneWidgets/DragToTarget.hpp"
#include "app/sceneWidgets/RoundController.hpp"
#include "app/sceneWidgets/SizeMatch/Basket.hpp"
#include "app/sceneWidgets/SizeMatch/ObjectImage.hpp"
#include "app/sceneWidgets/SizeMatch/SizeMatchUpData.hpp"

namespace app {

class ConfettiParticles;

namespace SizeMatch {

struct SizeMatchingControllerDef {
  RoundControllerDef round;
  std::optional<SizeMatchUpData> data{};  // empty: the shipped list
};

class SizeMatchingController : public RoundController {
 public:
  static constexpr float kTolerance = 75;
  static constexpr float kSlotX[3] = {0, 300, -300};
  static constexpr float kSlotY = -150;
  static constexpr float kBasketBottom = 250;
  static constexpr engine::Ms kStartMs = 4000, kFirstGateMs = 5000;

  static std::shared_ptr<SizeMatchingController> init(const WidgetContext& context,
                                                      SizeMatchingControllerDef def);

  // The welcome, then the first round 4000 ms later.
  void start() override;
  // The next round: a new set, then the baskets grow in.
  void showObject();
  void nextRound() override { showObject(); }
  void generateImageSet();
  void moveBasketOnScreen();
  void moveObjectOnScreen();
  // Every object that is neither held nor in its basket starts its wobble.
  void animateObject();
  // The basket of the dragged size within the tolerance of the object, or null.
  Basket* isObjectOnCorrectBasket(const ObjectImage& object) const;
  Basket* getCBasketId(const std::string& tag) const;
  // The middle of the top edge of that basket as it shows now, in the controller's frame.
  engine::Point getXYCurrentPositionForBasket(const std::string& tag) const;
  void handleScale(const ObjectImage& object);
  void resetScale();

  const std::vector<std::shared_ptr<ObjectImage>>& objects() const { return objects_; }
  const std::vector<std::shared_ptr<Basket>>& baskets() const { return baskets_; }
  const std::vector<std::shared_ptr<engine::Image>>& fronts() const { return fronts_; }
  const std::shared_ptr<engine::Group>& frontsLayer() const { return frontsLayer_; }
  const std::shared_ptr<engine::Group>& objectsLayer() const { return objectsLayer_; }
  const SizeMatchUpData& data() const { return data_; }
  // The object picture of the current round.
  const ImageSpec* roundObject() const { return roundObject_; }

 private:
  SizeMatchingController(const WidgetContext& context, SizeMatchingControllerDef def);
  void stopContent() override;
  void picked(DragPiece& p);
  void moved(DragPiece& p);
  void dropped(DragPiece& p, DragTarget* t);
  void landed(const std::string& tag);
  void roundEndTest();
  void clearRound();
  void ready();

  SizeMatchUpData data_;
  DragToTarget drag_;
  std::shared_ptr<engine::Group> frontsLayer_, objectsLayer_;
  std::shared_ptr<ConfettiParticles> confetti_;
  std::vector<std::shared_ptr<ObjectImage>> objects_;
  std::vector<std::shared_ptr<Basket>> baskets_;
  std::vector<std::shared_ptr<engine::Image>> fronts_;
  std::vector<engine::TimerHandle> soundTimers_;
  engine::TimerHandle delay_;
  const ImageSpec* roundObject_ = nullptr;
  std::string draggedTag_;
};

}  // namespace SizeMatch
}  // namespace app
