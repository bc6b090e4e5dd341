/*
 * Fills a group with randomly placed pictures that travel to a common end height while rocking,
 * and optionally pop when touched. start draws each item's values from the definition's ranges,
 * sets off its travel and rocking through the group's tasks, and keeps it in items_. Items stay
 * there after their travel or pop has finished, until stop cancels the work and removes them, so
 * the effect can be started again only after a stop.
 */
#include "app/utilities/CelebrationEffect.hpp"

#include "app/Geometry.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"

namespace app {

// The context is kept by reference and must outlive the effect.
CelebrationEffect::CelebrationEffect(const WidgetContext& context, CelebrationEffectDef def)
    : WidgetGroup(context.runtime), ctx_(context), def_(std::move(def)) {
  id = "celebration_effect";
}

std::shared_ptr<CelebrationEffect> CelebrationEffect::init(const WidgetContext& context,
                                                           CelebrationEffectDef def) {
  // The constructor is protected, so std::make_shared could not reach it.
  return std::shared_ptr<CelebrationEffect>(new CelebrationEffect(context, std::move(def)));
}

void CelebrationEffect::start() {
  if (!items_.empty()) return;
  Utility& u = ctx_.utility;
  // Columns every 50 units; a wide content area also uses the four right of 1100.
  const int lastColumn = ctx_.geometry._W > 1200 ? 26 : 22;
  const CelebrationEffectDef& d = def_;
  for (int i = 0; i < d.items; ++i) {
    float x = static_cast<float>(u.randomInt(0, lastColumn) * 50);
    std::string picture = d.picturePrefix + std::to_string(u.randomInt(1, d.pictures)) + d.pictureSuffix;
    // With startY -100 and an offset from -180 to 0, items start between -280 and -100.
    float y = d.startY + static_cast<float>(u.randomInt(d.startYOffset.from, d.startYOffset.to));
    engine::Ms time = u.randomInt(d.travelMs.from, d.travelMs.to);
    // Whole tenths give fractional scales from an integer draw: 4 to 7 becomes 0.4 to 0.7.
    float scale = static_cast<float>(u.randomInt(d.scaleTenths.from, d.scaleTenths.to)) / 10.0f;
    float amplitude = static_cast<float>(u.randomInt(d.rockDegrees.from, d.rockDegrees.to));

    // The picture at its own size, as drawn; a missing one still takes up its usual place.
    std::pair<int, int> size{100, 100};
    if (ctx_.engine) size = engine::imageFileSize(ctx_.engine->files(), picture).value_or(size);
    auto item = std::make_shared<CelebrationItem>(picture, static_cast<float>(size.first),
                                                  static_cast<float>(size.second));
    item->id = "celebration_item";
    item->setPosition(x, y);
    item->xScale = item->yScale = scale;
    item->amplitude = amplitude;
    insert(item);

    engine::TransitionParams travel;
    travel.y = d.endY;
    travel.time = time;
    item->trans = tasks().to(item, travel);
    rock(item);
    if (d.popsOnTouch) {
      // The listener belongs to the item, so a strong pointer here would make the item keep itself
      // alive.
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
  Tasks* keeper = &tasks();
  // The first swing goes from rest to +amplitude in 800 ms, half the time of the later swings
  // because it covers half the angle: 0 to 10 degrees, then 10 to -10 in 1600 ms.
  first.onComplete = [weak, keeper](engine::DisplayObject&) {
    auto it = weak.lock();
    if (!it) return;
    // From +amplitude to -amplitude and back, 1600 ms each way, until cancelled.
    engine::TransitionParams swing;
    swing.rotation = -it->amplitude;
    swing.time = 1600;
    swing.easing = engine::easing::inOutQuad;
    swing.iterations = 0;
    swing.reverse = true;
    it->transRotation = keeper->to(it, swing);
  };
  item->transRotation = tasks().to(item, first);
}

// Travel and rocking go on while the item grows and fades. The popped flag and the removed
// listener keep a second touch from starting another pop or sound.
void CelebrationEffect::pop(const CelebrationItemPtr& item) {
  if (item->popped) return;
  item->popped = true;
  item->removeAllListeners();
  engine::TransitionParams grow;
  grow.xScale = grow.yScale = 2;
  grow.alpha = 0;
  grow.time = 500;
  item->trans2 = tasks().to(item, grow);
  if (ctx_.sounds) ctx_.sounds->playSFX("pop_2");
}

void CelebrationEffect::stop() {
  WidgetGroup::stop();
  // Moving the list out first leaves items_ empty during the removals, so a nested stop finds
  // nothing to remove twice.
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
