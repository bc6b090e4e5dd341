#pragma once
// `sceneWidgets.Kitchen.ActionUtility`: the handlers that records name, by name. The scene calls
// a handler in the state form (an object, the new state, the parent that changed, all objects)
// when a parent switches, opens or closes; a name no handler bears does nothing.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/sceneWidgets/Kitchen/KitchenObject.hpp"

namespace app::kitchen {

struct StateCall {
  KitchenObject& object;
  bool state = false;
  KitchenObject* parent = nullptr;
  const std::vector<KitchenObjectPtr>& objects;
};
using StateHandler = std::function<void(const StateCall&)>;

// The parent form: an object, the parent it was let go or moved over (or none), all objects, and
// whether a put-back forces the touch-end actions.
struct ParentCall {
  KitchenObject& object;
  KitchenObject* parent = nullptr;
  const std::vector<KitchenObjectPtr>& objects;
  bool forced = false;
};
using ParentHandler = std::function<void(const ParentCall&)>;

// True when the object's position lies strictly inside the rectangle centred on the parent's
// position, of the parent's areaWidth by areaHeight when its record gives both, else of its
// width by height. Each position is taken in its own parent group.
bool isWithinBounds(const KitchenObject& object, const KitchenObject& parent);

class ActionUtility {
 public:
  // The kitchen's single spots: a burner, the pan or the lid's spot holds one object at a time.
  struct OccupancyFlags {
    bool panBurnerOccupied = true, kattleBurnerOccupied = true;
    bool panOccupied = false, potTopOccupied = false;
  };
  static OccupancyFlags& occupancy();
  // Every visit starts from its objects: a burner is taken exactly when some object stands on it
  // from the start, the pan and the lid's spot are free. (Flags kept from an earlier visit would
  // leave a spot dead, or let a burner take two objects.)
  static void resetOccupancy(const std::vector<KitchenObjectPtr>& objects);
  // The state-form handlers: onOnOffAction, onSpriteAction, onSpriteActionAccordingToParent,
  // onSpriteActionAccordingToParentWithCustomSprite, setBodyActive, onVisibleChange,
  // onVisibleChangeAccordingToParent, onReverseVisibleChangeAccordingToParent.
  static const std::map<std::string, StateHandler>& stateHandlers();
  // Runs the named handler; false when no handler has the name.
  static bool runState(const std::string& name, const StateCall& call);
  // The parent-form handlers: putBackAnimation, putBackPosition, updateActiveBodyOnBounds, the
  // burners (placedOnPanStove, placedOnKattleStove and their freeing), the pan, plates, lid and
  // pot (putIntoPanAction, putIntoPlateAction, putIntoPotTopAction, putIntoPotAction and their
  // freeing), putIntoGrinderAction, makeDespenserFree, the pouring and sprinkling
  // (onParentAction, sauceRotation, saltAction), pickUpAnimation, pickUpAttachedAnimation,
  // showZoomedImage, hideZoomedImage, breakIt, scaleDown, touchEndRotate.
  static const std::map<std::string, ParentHandler>& parentHandlers();
  static bool runParent(const std::string& name, const ParentCall& call);
};

}  // namespace app::kitchen
