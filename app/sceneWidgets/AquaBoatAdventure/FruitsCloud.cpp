/*
 * Runs one cloud: it drops into view, reports touches, sends its fruits to the boats and goes back
 * up. Both vertical moves share one handle, so a new move first cancels the one under way. The
 * star burst keeps its own list of transitions, and stop ends moves, stars and fruits before the
 * group.
 */
#include "app/sceneWidgets/AquaBoatAdventure/FruitsCloud.hpp"

#include <cmath>

#include "app/Geometry.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"

namespace app {

std::shared_ptr<FruitsCloud> FruitsCloud::init(const WidgetContext& context, FruitsCloudDef def) {
  return std::shared_ptr<FruitsCloud>(new FruitsCloud(context, std::move(def)));
}

FruitsCloud::FruitsCloud(const WidgetContext& context, FruitsCloudDef def)
    : WidgetGroup(context.runtime), context_(context), def_(std::move(def)) {
  picture_ = engine::make<engine::Image>(this, kCloud, 250, 139);
  picture_->id = "cloud_" + std::to_string(def_.id);
  // Only the end of a touch is taken; other phases return false. The fruit centres are read at
  // that moment, because they move with the cloud.
  picture_->addTouchListener([this](const engine::TouchEvent& e) {
    if (e.phase != engine::TouchEvent::Ended) return false;
    std::vector<engine::Point> centres;
    for (const auto& f : fruits_->fruits()) centres.push_back(f->localToContent(0, 0));
    if (def_.onCloudTouch) def_.onCloudTouch(def_.numOfFruits, centres, def_.id);
    return true;
  });
  fruits_ = Fruits::init(context, {.fruitsCount = def_.numOfFruits, .fruit = def_.selectedFruit});
  insert(fruits_);
}

void FruitsCloud::moveCloudsToYPos(std::function<void(bool)> arrived) {
  stopTransition();
  // With _h = 400 the cloud comes to rest at y = 150, and moveCloudToBackitsPos later takes it to
  // -250.
  move_ = tasks().to(shared_from_this(), {.y = 0.5f * context_.geometry._h - 50,
                                          .time = kDown,
                                          .easing = engine::easing::inOutQuad,
                                          .onComplete = [this, arrived = std::move(arrived)](auto&) {
                                            move_.reset();
                                            if (arrived) arrived(true);
                                          }});
}

void FruitsCloud::moveCloudToBackitsPos(std::function<void()> done) {
  stopTransition();
  move_ = tasks().to(shared_from_this(), {.y = -0.5f * context_.geometry._h - 50,
                                          .time = kUp,
                                          .delay = kUpWait,
                                          .onComplete = [this, done = std::move(done)](auto&) {
                                            move_.reset();
                                            if (done) done();
                                          }});
}

void FruitsCloud::starAnimationOnRightCloudTouch() {
  if (starBurstDone_) return;
  starBurstDone_ = true;
  // Two rings of eight: large stars fly 130 out, small ones 80.
  for (int k = 1; k <= 8; ++k) createStarsInPath(k, 130, 30, 30);
  for (int k = 1; k <= 8; ++k) createStarsInPath(k, 80, 15, 15);
}

void FruitsCloud::createStarsInPath(int k, float distance, float w, float h) {
  auto star = engine::make<engine::Image>(this, kStar, w, h);
  star->id = "cloud_star";
  stars_.push_back(star);
  // Degrees to radians: k = 2 gives 90 degrees, so the star ends at x = 0, y = distance. k = 8 is
  // the full turn and ends at x = distance.
  const double a = k * 45.0 * 3.14159265358979 / 180.0;
  starMoves_.push_back(tasks().to(star, {.x = static_cast<float>(std::cos(a) * distance),
                                         .y = static_cast<float>(std::sin(a) * distance),
                                         .alpha = 0,
                                         .time = kStars}));
}

void FruitsCloud::setFruitXYPos(const std::vector<engine::Point>& boats, std::function<void()> done) {
  fruits_->setFruitXYPos(boats, std::move(done));
}

void FruitsCloud::stopTransition() {
  if (move_) move_->cancel();
  move_.reset();
}

// Cancels the transitions but keeps the pictures in stars_ and leaves starBurstDone_ set, so a
// stopped burst is not played again.
void FruitsCloud::stopStarAnimation() {
  for (auto& m : starMoves_)
    if (m) m->cancel();
  starMoves_.clear();
}

void FruitsCloud::stop() {
  stopTransition();
  stopStarAnimation();
  fruits_->stop();
  WidgetGroup::stop();
}

}  // namespace app
