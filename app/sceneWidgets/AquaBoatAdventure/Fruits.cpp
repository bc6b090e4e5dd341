/*
 * Lays out a centred row of fruits and flies each into a boat at most once. The row turns each
 * boat's content position into an offset from where the fruit is now, and the fruit runs its own
 * flight and hides on landing. Only the last flight carries the caller's callback.
 */
#include "app/sceneWidgets/AquaBoatAdventure/Fruits.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"

namespace app {

CloudFruit::CloudFruit(engine::Runtime& rt, const ImageSpec& picture) : WidgetGroup(rt) {
  picture_ = engine::make<engine::Image>(this, picture.path, 50, 50);
}

void CloudFruit::moveFruitsIntoBoat(float dx, float dy, std::function<void()> done) {
  // A repeated call returns without calling done.
  if (flown_) return;
  flown_ = true;
  flight_ = tasks().to(shared_from_this(), {.x = x + dx,
                                            .y = y + dy,
                                            .time = Fruits::kFlight,
                                            .easing = engine::easing::inOutSine,
                                            .onComplete = [this, done = std::move(done)](auto&) {
                                              // The handle goes before done runs, so a stop made
                                              // from inside done finds no flight to cancel.
                                              flight_.reset();
                                              picture_->isVisible = false;
                                              if (done) done();
                                            }});
}

// flown_ stays set, so a fruit stopped in mid-flight does not fly again.
void CloudFruit::stopFruitTrans() {
  if (flight_) flight_->cancel();
  flight_.reset();
}

void CloudFruit::stop() {
  stopFruitTrans();
  WidgetGroup::stop();
}

std::shared_ptr<Fruits> Fruits::init(const WidgetContext& context, FruitsDef def) {
  return std::shared_ptr<Fruits>(new Fruits(context, std::move(def)));
}

Fruits::Fruits(const WidgetContext& context, FruitsDef def) : WidgetGroup(context.runtime) {
  const int n = std::max(def.fruitsCount, 0);
  for (int k = 0; k < n; ++k) {
    auto f = std::make_shared<CloudFruit>(context.runtime, def.fruit);
    f->id = "fruit_" + std::to_string(k + 1);
    // Centres lie 60 apart around 0: three fruits stand at -60, 0 and 60, two at -30 and 30.
    f->setPosition(60.0f * static_cast<float>(k) - 30.0f * static_cast<float>(n - 1), 0);
    insert(f);
    fruits_.push_back(f);
  }
}

std::vector<engine::Point> Fruits::getFruitPositions() const {
  std::vector<engine::Point> out;
  for (const auto& f : fruits_) out.push_back({x + f->x, y + f->y});
  return out;
}

void Fruits::setFruitXYPos(const std::vector<engine::Point>& boats, std::function<void()> done) {
  // Surplus boats or fruits are left alone; with no pair at all, done is called at once.
  const size_t n = std::min(boats.size(), fruits_.size());
  if (n == 0) {
    if (done) done();
    return;
  }
  for (size_t k = 0; k < n; ++k) {
    const engine::Point from = fruits_[k]->localToContent(0, 0);
    const engine::Point to{boats[k].x + kBoatOffsetX, boats[k].y};
    fruits_[k]->moveFruitsIntoBoat(to.x - from.x, to.y - from.y, k + 1 == n ? done : std::function<void()>{});
  }
}

void Fruits::stop() {
  for (auto& f : fruits_) f->stop();
  WidgetGroup::stop();
}

}  // namespace app
