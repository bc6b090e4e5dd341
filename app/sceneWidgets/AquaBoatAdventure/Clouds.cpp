/*
 * Builds three clouds above the screen and moves them as a group. Taps pass through a wrapper that
 * checks two flags before the owner hears of them: start sets one when the last cloud in the list
 * is down, and the owner sets the other. The way back up is reported through the last cloud too.
 */
#include "app/sceneWidgets/AquaBoatAdventure/Clouds.hpp"

#include "app/Geometry.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/utilities.hpp"

namespace app {

std::shared_ptr<Clouds> Clouds::init(const WidgetContext& context, CloudsDef def) {
  return std::shared_ptr<Clouds>(new Clouds(context, std::move(def)));
}

Clouds::Clouds(const WidgetContext& context, CloudsDef def)
    : WidgetGroup(context.runtime), def_(std::move(def)) {
  id = "clouds";
  Utility& u = context.utility;
  const std::vector<int> counts = u.getRandomArray(3, 3);
  // The index counts from 1; with no fruits it is 0 and the clouds get an empty ImageSpec.
  fruitIndex_ = def_.fruits.empty() ? 0 : u.randomInt(1, static_cast<int>(def_.fruits.size()));
  const ImageSpec fruit = fruitIndex_ > 0 ? def_.fruits[static_cast<size_t>(fruitIndex_ - 1)] : ImageSpec{};
  for (int i = 1; i <= 3; ++i) {
    auto c = FruitsCloud::init(context,
                               {.id = i,
                                .numOfFruits = counts[static_cast<size_t>(i - 1)],
                                .selectedFruit = fruit,
                                .onCloudTouch = [this](int n, const std::vector<engine::Point>& f, int cid) {
                                  // The gate is read at the moment of the tap, so flags changed
                                  // after construction count.
                                  if (touchOpen() && def_.onCloudTouch) def_.onCloudTouch(n, f, cid);
                                }});
    // With the group at the screen's top and _h as half the screen height, a value of 400 starts
    // the clouds at -500, above the top edge.
    c->setPosition(kCloudX[i - 1], -context.geometry._h - 100);
    insert(c);
    clouds_.push_back(c);
  }
}

void Clouds::start() {
  for (size_t i = 0; i < clouds_.size(); ++i) {
    const bool last = i + 1 == clouds_.size();
    clouds_[i]->moveCloudsToYPos([this, last](bool) {
      if (last) setCloudTouchState(true);
    });
  }
}

FruitsCloud* Clouds::cloud(int cloudId) const {
  for (const auto& c : clouds_)
    if (c->cloudId() == cloudId) return c.get();
  return nullptr;
}

void Clouds::setPostionValues(int cloudId, const std::vector<engine::Point>& boats,
                              std::function<void()> done) {
  if (FruitsCloud* c = cloud(cloudId)) c->setFruitXYPos(boats, std::move(done));
}

void Clouds::starAnimationOnRightCloudTouch(int cloudId) {
  if (FruitsCloud* c = cloud(cloudId)) c->starAnimationOnRightCloudTouch();
}

void Clouds::moveCloudsToBack(std::function<void()> done) {
  // The other clouds get an empty function, so done is not run three times.
  for (size_t i = 0; i < clouds_.size(); ++i)
    clouds_[i]->moveCloudToBackitsPos(i + 1 == clouds_.size() ? done : std::function<void()>{});
}

void Clouds::stop() {
  // The gate closes before the clouds are stopped; the instruction flag is left as it was.
  touchState_ = false;
  for (auto& c : clouds_) c->stop();
  WidgetGroup::stop();
}

}  // namespace app
