#include "app/utilities/CelebrationEffect.hpp"

#include "app/Services.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"

namespace app {

CelebrationEffect::CelebrationEffect(Services& services, std::shared_ptr<engine::Group> group,
                                     Settings settings)
    : s_(services),
      group_(std::move(group)),
      settings_(std::move(settings)),
      tasks_(services.engine.runtime(), group_.get()) {}

void CelebrationEffect::load() {
  Utility& u = *s_.utility;
  // Columns every 50 units; a wide content area also uses the four right of 1100.
  const int lastColumn = s_.geometry._W > 1200 ? 26 : 22;
  const Settings& st = settings_;
  for (int i = 0; i < st.items; ++i) {
    float x = static_cast<float>(u.randomInt(0, lastColumn) * 50);
    std::string picture = st.picturePrefix + std::to_string(u.randomInt(1, st.pictures)) + st.pictureSuffix;
    float y = st.startY + static_cast<float>(u.randomInt(st.startYOffset.from, st.startYOffset.to));
    engine::Ms time = u.randomInt(st.travelMs.from, st.travelMs.to);
    float scale = static_cast<float>(u.randomInt(st.scaleTenths.from, st.scaleTenths.to)) / 10.0f;
    float amplitude = static_cast<float>(u.randomInt(st.rockDegrees.from, st.rockDegrees.to));

    // The picture at its own size, as drawn; a missing one still takes up its usual place.
    auto size = engine::imageFileSize(s_.engine.files(), picture).value_or(std::pair<int, int>{100, 100});
    auto item = std::make_shared<CelebrationItem>(picture, static_cast<float>(size.first),
                                                  static_cast<float>(size.second));
    item->id = "celebration_item";
    item->setPosition(x, y);
    item->xScale = item->yScale = scale;
    item->amplitude = amplitude;
    group_->insert(item);

    engine::TransitionParams travel;
    travel.y = st.endY;
    travel.time = time;
    item->trans = tasks_.to(item, travel);
    rock(item);
    if (st.popsOnTouch) {
      std::weak_ptr<CelebrationItem> weak = item;
      item->addTouchListener([this, weak](const engine::TouchEvent& e) {
        auto it = weak.lock();
        if (it && e.phase == engine::TouchEvent::Ended) pop(it);
        return true;
      });
    }
    items_.push_back(item);
  }
}

void CelebrationEffect::rock(const CelebrationItemPtr& item) {
  engine::TransitionParams first;
  first.rotation = item->amplitude;
  first.time = 800;
  first.easing = engine::easing::inOutQuad;
  std::weak_ptr<CelebrationItem> weak = item;
  // The first swing's completion only runs while the effect holds its work.
  engine::Tasks* tasks = &tasks_;
  first.onComplete = [weak, tasks](engine::DisplayObject&) {
    auto it = weak.lock();
    if (!it) return;
    // From +amplitude to -amplitude and back, 1600 ms each way, until cancelled.
    engine::TransitionParams swing;
    swing.rotation = -it->amplitude;
    swing.time = 1600;
    swing.easing = engine::easing::inOutQuad;
    swing.iterations = 0;
    swing.reverse = true;
    it->transRotation = tasks->to(it, swing);
  };
  item->transRotation = tasks_.to(item, first);
}

void CelebrationEffect::pop(const CelebrationItemPtr& item) {
  if (item->popped) return;
  item->popped = true;
  item->removeAllListeners();
  engine::TransitionParams grow;
  grow.xScale = grow.yScale = 2;
  grow.alpha = 0;
  grow.time = 500;
  item->trans2 = tasks_.to(item, grow);
  s_.soundController->playSFX("pop_2");
}

void CelebrationEffect::invalidate() {
  tasks_.cancelAll();
  auto items = std::move(items_);
  items_.clear();
  for (auto& item : items) {
    // A transition holds its target, so the item lets go of the handles it holds.
    item->trans.reset();
    item->transRotation.reset();
    item->trans2.reset();
    item->removeSelf();
  }
}

}  // namespace app
