#pragma once
// What the three celebration effects (gift boxes, fruits, confetti) share: items made all at
// once in the celebration's group, each a picture at a random column that travels across the
// screen while it rocks from side to side; gift boxes and fruits pop when a touch on them ends.
// Only the celebration uses them. The items' travels, rockings and pops belong to the effect and
// to its group: invalidating the effect, or removing the group, ends them.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Tasks.hpp"
#include "engine/display/Image.hpp"

namespace app {

struct Services;

// One item: its travel, its rocking and its pop.
class CelebrationItem : public engine::Image {
 public:
  using engine::Image::Image;
  engine::TransitionHandle trans, transRotation, trans2;
  float amplitude = 0;  // of the rocking, degrees
  bool popped = false;
};
using CelebrationItemPtr = std::shared_ptr<CelebrationItem>;

class CelebrationEffect {
 public:
  // Whole numbers are drawn from `from` to `to`, both included.
  struct Range {
    int from, to;
  };
  struct Settings {
    int items;
    std::string picturePrefix, pictureSuffix;  // prefix + n + suffix, n from 1 to pictures
    int pictures;
    float startY;
    Range startYOffset;
    float endY;
    Range travelMs;
    Range scaleTenths;
    Range rockDegrees;
    bool popsOnTouch;
  };

  CelebrationEffect(Services& services, std::shared_ptr<engine::Group> group, Settings settings);
  virtual ~CelebrationEffect() { invalidate(); }
  CelebrationEffect(const CelebrationEffect&) = delete;
  CelebrationEffect& operator=(const CelebrationEffect&) = delete;

  // Cancels every item's travel, rocking and pop and removes the items, in creation order.
  void invalidate();
  const std::vector<CelebrationItemPtr>& items() const { return items_; }
  const engine::Tasks& tasks() const { return tasks_; }

 protected:
  // Makes all the items at once.
  void load();

 private:
  void rock(const CelebrationItemPtr& item);
  void pop(const CelebrationItemPtr& item);
  Services& s_;
  std::shared_ptr<engine::Group> group_;
  Settings settings_;
  std::vector<CelebrationItemPtr> items_;
  engine::Tasks tasks_;  // bound to group_, which it cannot outlive
};

}  // namespace app
