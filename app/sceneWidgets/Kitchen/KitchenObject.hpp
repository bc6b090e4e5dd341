#pragma once
// The one shape of every object of the kitchen: a widget built from one record, registered by id,
// carrying the record's relation keys and what the scene gives it (its layer, its body, its
// leader when it rides on another object). Each kind (furniture, button, wall spot, and the
// picture and sprite objects built on this) adds its own pictures and behaviour.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/sceneWidgets/Kitchen/KitchenParameters.hpp"
#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/physics/Physics.hpp"

namespace app::kitchen {

class KitchenObject : public WidgetGroup {
 public:
  KitchenObject(engine::Runtime& rt, KitchenRecord record);

  const KitchenRecord& record() const { return record_; }
  Kind kind() const { return record_.kind; }
  int zIndex() const { return record_.zIndex; }
  bool isSticker() const { return isSticker_; }
  void setSticker(bool s) { isSticker_ = s; }

  // The relation keys; getChildren of the registry rewrites parentId and action from parentIds.
  std::string parentId, action;

  // Layers. The scene's layer pass sets the two groups: toBack puts the object on top of its
  // layer group and records it as _actualParent, toFront on top of the object group. (They
  // stand in for the display object's own reordering within the parent, which they hide.)
  void setLayerGroups(std::weak_ptr<engine::Group> layer, std::weak_ptr<engine::Group> objects);
  void toBack();
  void toFront();
  engine::Group* _actualParent() const { return actualParent_.lock().get(); }

  // Followers: an object named in another's attachedWith follows its leader at (deltaX, deltaY)
  // every frame.
  void attachTo(KitchenObject* leader, float dx, float dy);
  KitchenObject* attachedTo() const { return attachedTo_; }
  float deltaX = 0, deltaY = 0;
  std::vector<KitchenObject*> attachedObjects;
  bool hasEnterFrame() const { return attachedTo_ != nullptr; }
  virtual void enterFrame();

  // The object's body, when it has one (none for most furniture).
  engine::physics::BodyPtr body;
  bool hasPhysicsBody() const { return body != nullptr; }
  // The scene's visibility rule: the body of an object that is not a sticker is on exactly
  // while the object shows (sprite objects override it and leave their body alone).
  virtual void setVisible(bool visible);

  // The size of the box around every picture of the object, hidden ones included (a button's
  // on and off pictures both count): what the within-bounds rule measures.
  engine::Point boxSize() const;

  // The initial state pushed to dependants at the layer pass, when the kind has one.
  std::function<void()> closedStatus;

  // Marks that the scene and the handlers share on the movable kinds (picture and sprite
  // objects). `_isPlacedOnActualPlace`: resting where something put it, false while carried.
  bool _isPlacedOnActualPlace = true;
  float initX = 0, initY = 0, initRotation = 0;
  // Held by a finger; the position when the touch began.
  bool isFocus = false;
  float markX = 0, markY = 0;
  // The first impact since the last press was had; the press still waits for a release in
  // place or a first contact (the carry freeze is on meanwhile).
  bool isHittedToGround = false, canListenForDisabledActions = false;
  bool isPuttedIntoDusbin = false;
  // Placements: lying in the pan, on a plate or on a pot as its lid, and in which; a plate's one
  // object.
  bool _isPlacedOnPot = false, _isPlacedOnPlate = false, _isPlacedOnPotTop = false;
  KitchenObject* _newParent = nullptr;
  KitchenObject* _addedChild = nullptr;
  bool _isFilled = false;
  // The id of what this object last poured or sprinkled into (never cleared).
  std::string rotationParent;
  // Whether the parent (an on/off button) is on; true without one. The scene sets it.
  std::function<bool()> getParentVisibility;
  // What a return from the dustbin, the juicer or breaking runs once the object is home again
  // (the scene's door re-close and forced touch-end actions).
  std::function<void()> onReturned;

  // Home again: scale, rotation and position of the start, counted as placed.
  virtual void putBack() {}
  // The timed return home (5 s for picture objects, 4 s for sprite objects).
  virtual void startPutBackTimer() {}
  virtual void putIntoDustbin() {}
  // Taken out of the pan, a plate or a pot at the container's place, back into its own layer
  // (what rides on it too), so a drag starts where the object was seen.
  void checkIfObjPlacedInNewParent();
  // Moves the object into another group at (x, y) of that group; the followers go along.
  void moveInto(KitchenObject& container, float x, float y);
  // Stops what the object runs, at the scene's hide.
  virtual void clean() { stop(); }

 private:
  KitchenRecord record_;
  bool isSticker_ = false;
  std::weak_ptr<engine::Group> layer_, objects_, actualParent_;
  KitchenObject* attachedTo_ = nullptr;
};

using KitchenObjectPtr = std::shared_ptr<KitchenObject>;

// A piece of static furniture: its picture, and a static body when its record has polygons.
class StaticImage : public KitchenObject {
 public:
  StaticImage(engine::Runtime& rt, KitchenRecord record);
  const char* typeName() const override { return "group"; }
};

}  // namespace app::kitchen
