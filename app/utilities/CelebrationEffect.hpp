#pragma once
// What the three celebration effects (gift boxes, fruits, confetti) share: a group of items made
// all at once, each a picture at a random column that travels across the screen while it rocks
// from side to side; gift boxes and fruits pop when a touch on them ends. Only the celebration
// uses them, one at a time, above its dim overlay. The items' travels, rockings and pops belong
// to the effect: stopping it, or removing it (or the celebration that holds it), ends them.
//
//   auto effect = GiftBox::init(context);
//   celebration->insert(effect);
//   effect->loadingGifts();

#include <memory>
#include <string>
#include <vector>

#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"

namespace app {

struct WidgetContext;

// One item: its travel, its rocking and its pop.
class CelebrationItem : public engine::Image {
 public:
  using engine::Image::Image;
  engine::TransitionHandle trans, transRotation, trans2;
  float amplitude = 0;  // of the rocking, degrees
  bool popped = false;
};
using CelebrationItemPtr = std::shared_ptr<CelebrationItem>;

struct CelebrationEffectDef {
  // Whole numbers are drawn from `from` to `to`, both included.
  struct Range {
    int from = 0, to = 0;
  };
  int items = 20;
  std::string picturePrefix;  // resource path up to the picture's number
  std::string pictureSuffix;  // after it: prefix + n + suffix, n from 1 to pictures
  int pictures = 1;
  float startY = 700;  // content units
  Range startYOffset;  // added to startY, content units
  float endY = -200;   // where the travel ends, content units
  Range travelMs = {3000, 8000};
  Range scaleTenths = {10, 10};  // the item's scale, tenths
  Range rockDegrees = {4, 20};   // the rocking's amplitude, degrees
  bool popsOnTouch = false;
};

class CelebrationEffect : public WidgetGroup {
 public:
  // The effect, empty; start (or the effects' loading calls) makes its items.
  static std::shared_ptr<CelebrationEffect> init(const WidgetContext& context, CelebrationEffectDef def);
  ~CelebrationEffect() override { stop(); }

  // Makes all the items at once, unless it holds them already.
  void start() override;
  // Cancels every item's travel, rocking and pop and removes the items, in creation order.
  void stop() override;
  void invalidate() { stop(); }

  const std::vector<CelebrationItemPtr>& items() const { return items_; }
  const CelebrationEffectDef& def() const { return def_; }

 protected:
  CelebrationEffect(const WidgetContext& context, CelebrationEffectDef def);
  void load() { start(); }

 private:
  void rock(const CelebrationItemPtr& item);
  void pop(const CelebrationItemPtr& item);
  const WidgetContext& ctx_;
  CelebrationEffectDef def_;
  std::vector<CelebrationItemPtr> items_;
};

}  // namespace app
