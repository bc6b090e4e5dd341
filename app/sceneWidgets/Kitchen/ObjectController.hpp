#pragma once
// `sceneWidgets.Kitchen.ObjectController`: the objects of one visit in the order they were
// added, found by id; parents find their children.

#include <string>
#include <vector>

#include "app/sceneWidgets/Kitchen/KitchenObject.hpp"

namespace app::kitchen {

class ObjectController {
 public:
  // No check for doubles: a lookup takes the first added.
  void addObject(KitchenObjectPtr object) { objects_.push_back(std::move(object)); }
  const std::vector<KitchenObjectPtr>& getObjects() const { return objects_; }
  // The first object with this id, or null.
  KitchenObject* getParent(const std::string& id) const;
  // The objects whose parentId is this id, in order of addition. An object that lists the id in
  // its parentIds takes it as parentId, and the action at the same place as its action, first.
  std::vector<KitchenObject*> getChildren(const std::string& id) const;

 private:
  std::vector<KitchenObjectPtr> objects_;
};

}  // namespace app::kitchen
