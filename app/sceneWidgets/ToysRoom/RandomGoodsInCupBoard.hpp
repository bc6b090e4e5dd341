#pragma once
// The toys room's cupboard, in the round controller's frame (origin at the screen centre): the
// three-board shelf, the child beside it, nine toys dealt at random from the list onto the
// shelf's places, the order in which they are asked, the drag rule that takes a toy into the
// think bubble, and the reward of a right drop (confetti, then the smoke puff). It reports
// "toyPicked" and "toyMoved" (with the toy) and "correct" once the reward's burst is over.
//
// The shelf's places: draw k (1 to 9) stands in column ((k - 1) mod 3) + 1, at shelf x - 175,
// + 1 2/3 and + 178 1/3, on the middle board (y -18) for draws 1 to 3, the bottom board (160) for
// 4 to 6 and the top board (-183) for 7 to 9. A drop is right when the toy's centre lies less
// than 75 from the current question's target in x and in y and the toy is the one asked.

#include <functional>
#include <memory>
#include <vector>

#include "app/sceneWidgets/DragToTarget.hpp"
#include "app/sceneWidgets/ToysRoom/GoodsData.hpp"
#include "app/sceneWidgets/ToysRoom/GoodsObject.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Sprite.hpp"

namespace app {

struct WidgetContext;
class ConfettiParticles;

struct ToyEvent : PhaseEvent {
  GoodsObject* toy = nullptr;
};

struct RandomGoodsInCupBoardDef {
  const GoodsData* data = nullptr;  // outlives the cupboard
  PhaseCallback callback{};
};

class RandomGoodsInCupBoard : public WidgetGroup {
 public:
  static constexpr const char* kToyPicked = "toyPicked";
  static constexpr const char* kToyMoved = "toyMoved";
  static constexpr const char* kCorrect = "correct";
  static constexpr float kTolerance = 75;
  static constexpr float kShelfWidth = 590, kShelfHeight = 506;
  static constexpr float kKidWidth = 230, kKidHeight = 338;
  static constexpr engine::Ms kToyStep = 300, kBurstDelay = 10;
  static constexpr int kConfettiPieces = 100;
  static constexpr float kSmokeScale = 0.5f;  // 250 x 250 on screen
  // Before the puff's first pass ends (500 ms), so it never repeats.
  static constexpr engine::Ms kSmokeLife = 450;

  static std::shared_ptr<RandomGoodsInCupBoard> init(const WidgetContext& context,
                                                     RandomGoodsInCupBoardDef def);

  void setGoodsTouchState(bool open) { touchOpen_ = open; }
  bool goodsTouchOpen() const { return touchOpen_; }
  // Toy k grows in after 300 k - 1 ms with "pop_2"; done once the ninth has grown.
  void showToys(std::function<void()> done);
  const std::shared_ptr<engine::Image>& getKidPosition() const { return kid_; }
  // The current question's drop target: a point-sized mark at (child x - 69, -child y +
  // bubbleYFactor + 8), where the silhouette shows.
  const std::shared_ptr<engine::DisplayObject>& getCurrQImage() const { return target_; }
  int getFirstQIndex() const;
  // The next question's toy id; 0 once all nine have been asked (see dealShelf).
  int setNextQuestion();
  // Nine new toys in a new order, in place of the shelf's answered ones, still to be shown;
  // the first of the new order is the current question.
  void dealShelf();
  // A smoke puff on top of the cupboard at (child x - 50, -child y), at half size, removed after
  // 450 ms; a puff still showing goes first.
  void smokeAnimOnRightAnswer();
  const engine::SpritePtr& smoke() const { return smoke_; }
  void stop() override;

  // The bubble's bottom-right corner, (child x + 50, -0.25 child y).
  engine::Point bubbleAnchor() const;
  // A toy's shelf place for its draw number k (1 to 9).
  engine::Point shelfPlace(int k) const;
  const std::vector<std::shared_ptr<GoodsObject>>& toys() const { return toys_; }
  const std::vector<int>& questionOrder() const { return order_; }
  int questionNumber() const { return question_; }
  const std::shared_ptr<engine::Image>& shelf() const { return shelf_; }
  const std::shared_ptr<ConfettiParticles>& confetti() const { return confetti_; }
  const DragToTarget& drag() const { return drag_; }

 private:
  RandomGoodsInCupBoard(const WidgetContext& context, RandomGoodsInCupBoardDef def);
  void placeToys();
  void aimTarget();
  void report(const char* phase, GoodsObject* toy = nullptr);
  void picked(DragPiece& p);
  void dropped(DragPiece& p, DragTarget* t);
  void rightDrop(const std::shared_ptr<GoodsObject>& toy);
  void removeSmoke();

  const WidgetContext& context_;
  RandomGoodsInCupBoardDef def_;
  DragToTarget drag_;
  std::shared_ptr<engine::Image> shelf_, kid_;
  std::shared_ptr<engine::DisplayObject> target_;
  DragTarget* targetRule_ = nullptr;
  std::vector<std::shared_ptr<GoodsObject>> toys_;
  std::vector<int> order_;
  int question_ = 1;
  bool touchOpen_ = false;
  bool stopped_ = false;
  std::shared_ptr<ConfettiParticles> confetti_;
  engine::SpritePtr smoke_;
  engine::TimerHandle smokeTimer_;
};

}  // namespace app
