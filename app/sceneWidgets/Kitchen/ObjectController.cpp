/*
 * Finds objects by scanning the list in insertion order, and settles which listed parent an object
 * currently belongs to while children are gathered.
 */
#include "app/sceneWidgets/Kitchen/ObjectController.hpp"

namespace app::kitchen {

KitchenObject* ObjectController::getParent(const std::string& id) const {
  for (const auto& o : objects_)
    if (o->id == id) return o.get();
  return nullptr;
}

std::vector<KitchenObject*> ObjectController::getChildren(const std::string& id) const {
  std::vector<KitchenObject*> out;
  for (const auto& o : objects_) {
    const auto& ids = o->record().parentIds;
    for (size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == id) {
        // The lookup writes to the object: one that lists two parents belongs to whichever was
        // asked for last.
        o->parentId = id;
        o->action = i < o->record().actions.size() ? o->record().actions[i] : std::string();
        break;
      }
    if (o->parentId == id) out.push_back(o.get());
  }
  return out;
}

}  // namespace app::kitchen
