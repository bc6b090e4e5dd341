#include "app/sceneWidgets/Kitchen/ActionUtility.hpp"

#include "app/sceneWidgets/Kitchen/InteractiveObject.hpp"
#include "app/sceneWidgets/Kitchen/OnOffButton.hpp"
#include "app/sceneWidgets/Kitchen/SpriteAnimation.hpp"

namespace app::kitchen {

bool isWithinBounds(const KitchenObject& object, const KitchenObject& parent) {
  const auto& row = parent.record().row;
  const engine::Point box = parent.boxSize();
  float w = box.x, h = box.y;
  if (row.contains("areaWidth") && row["areaWidth"].is_number() && row.contains("areaHeight") &&
      row["areaHeight"].is_number()) {
    w = row["areaWidth"].get<float>();
    h = row["areaHeight"].get<float>();
  }
  return object.x > parent.x - w / 2 && object.x < parent.x + w / 2 && object.y > parent.y - h / 2 &&
         object.y < parent.y + h / 2;
}

namespace {

void onOnOffAction(const StateCall& c) {
  auto* button = dynamic_cast<OnOffButton*>(&c.object);
  if (!button) return;
  // A child button shows its off picture while its parent is on (the lamps, the oven light).
  if (c.state)
    button->makeItOff();
  else
    button->makeItOn();
}

void setBodyActive(const StateCall& c) {
  if (!c.object.body) return;
  if (c.state) {
    c.object.body->setEnabled(true);
    return;
  }
  c.object.body->setEnabled(false);
  // A closing door freezes what stands on its shelves where it stands.
  for (const auto& o : c.objects) {
    if (o.get() == &c.object || !o->body || o->body->type() != engine::physics::BodyType::Dynamic) continue;
    if (!isWithinBounds(*o, c.object)) continue;
    o->body->setEnabled(false);
    o->toBack();
  }
}

void onSpriteAction(const StateCall& c) {
  auto* s = dynamic_cast<SpriteAnimation*>(&c.object);
  if (!s) return;
  if (c.state)
    s->play();
  else
    s->stop();
}

void onSpriteActionAccordingToParent(const StateCall& c) {
  if (c.parent && isWithinBounds(c.object, *c.parent)) onSpriteAction(c);
}

void onSpriteActionAccordingToParentWithCustomSprite(const StateCall& c) {
  auto* s = dynamic_cast<SpriteAnimation*>(&c.object);
  if (!s || !c.parent || !isWithinBounds(c.object, *c.parent)) return;
  if (c.state) {
    s->setSequence("cooking");
    s->play();
  } else {
    s->stop();
  }
}

void onVisibleChange(const StateCall& c) {
  c.object.setVisible(c.state);
}

void onVisibleChangeAccordingToParent(const StateCall& c) {
  if (c.parent && isWithinBounds(c.object, *c.parent)) c.object.setVisible(c.state);
}

void onReverseVisibleChangeAccordingToParent(const StateCall& c) {
  if (!c.parent || !isWithinBounds(c.object, *c.parent)) return;
  c.object.setVisible(!c.state);
  if (c.object.body) c.object.body->setEnabled(false);
}

void setBody(KitchenObject& o, bool on) {
  if (o.body) o.body->setEnabled(on);
}

void putHome(KitchenObject& o) {
  if (auto* i = dynamic_cast<InteractiveObject*>(&o)) i->putBack();
  if (auto* s = dynamic_cast<SpriteAnimation*>(&o)) s->putBack();
}

void setPlaced(KitchenObject& o) {
  if (auto* i = dynamic_cast<InteractiveObject*>(&o)) i->_isPlacedOnActualPlace = true;
}

void putBackAnimation(const ParentCall& c) {
  const bool back = c.forced || (c.parent && isWithinBounds(c.object, *c.parent));
  if (back) {
    putHome(c.object);
    setPlaced(c.object);
  } else if (c.object.id.rfind("pencil", 0) == 0 && c.object.id.size() == 7) {
    c.object.rotation = 90;  // a pencil let go away from its holder lies down
  }
  setBody(c.object, !back);
}

void putBackPosition(const ParentCall& c) {
  if (!c.parent || !isWithinBounds(c.object, *c.parent)) return;
  setBody(c.object, false);
  float hx = c.object.x, hy = c.object.y;
  if (auto* i = dynamic_cast<InteractiveObject*>(&c.object)) hx = i->initX, hy = i->initY;
  if (auto* s = dynamic_cast<SpriteAnimation*>(&c.object)) {
    hx = s->initX, hy = s->initY;
    if (s->record().name == "eggAnim") {
      s->setSequence("dropping");
      s->reset();
    }
  }
  c.object.setPosition(hx, hy);
  setPlaced(c.object);
}

void updateActiveBodyOnBounds(const ParentCall& c) {
  const bool within = c.parent && isWithinBounds(c.object, *c.parent);
  setBody(c.object, !within);
  if (within) setPlaced(c.object);
}

void pickUpWith(const ParentCall& c, bool showRiders) {
  if (auto* i = dynamic_cast<InteractiveObject*>(&c.object)) i->pickUp();
  for (KitchenObject* o : c.object.attachedObjects) o->isVisible = showRiders;
}

void breakIt(const ParentCall& c) {
  auto* i = dynamic_cast<InteractiveObject*>(&c.object);
  if (!i) return;
  i->broken();
  for (KitchenObject* o : c.object.attachedObjects) o->isVisible = false;
}

void touchEndRotate(const ParentCall& c) {
  c.object.rotation = 0;
  if (c.object.id == "saltDropAnim" || c.object.id == "pepperDropAnim")
    if (auto* s = dynamic_cast<SpriteAnimation*>(&c.object)) s->stop();
}

}  // namespace

const std::map<std::string, ParentHandler>& ActionUtility::parentHandlers() {
  static const std::map<std::string, ParentHandler> table = {
      {"putBackAnimation", putBackAnimation},
      {"putBackPosition", putBackPosition},
      {"updateActiveBodyOnBounds", updateActiveBodyOnBounds},
      {"pickUpAnimation", [](const ParentCall& c) { pickUpWith(c, true); }},
      {"pickUpAttachedAnimation", [](const ParentCall& c) { pickUpWith(c, false); }},
      {"showZoomedImage",
       [](const ParentCall& c) {
         if (auto* i = dynamic_cast<InteractiveObject*>(&c.object)) i->playZoomedImage();
       }},
      {"hideZoomedImage",
       [](const ParentCall& c) {
         if (auto* i = dynamic_cast<InteractiveObject*>(&c.object)) i->playHideZoomedImage();
       }},
      {"breakIt", breakIt},
      {"scaleDown", [](const ParentCall& c) { c.object.yScale = 0.6f; }},
      {"touchEndRotate", touchEndRotate},
  };
  return table;
}

bool ActionUtility::runParent(const std::string& name, const ParentCall& call) {
  auto it = parentHandlers().find(name);
  if (it == parentHandlers().end()) return false;
  it->second(call);
  return true;
}

const std::map<std::string, StateHandler>& ActionUtility::stateHandlers() {
  static const std::map<std::string, StateHandler> table = {
      {"onOnOffAction", onOnOffAction},
      {"onSpriteAction", onSpriteAction},
      {"onSpriteActionAccordingToParent", onSpriteActionAccordingToParent},
      {"onSpriteActionAccordingToParentWithCustomSprite", onSpriteActionAccordingToParentWithCustomSprite},
      {"setBodyActive", setBodyActive},
      {"onVisibleChange", onVisibleChange},
      {"onVisibleChangeAccordingToParent", onVisibleChangeAccordingToParent},
      {"onReverseVisibleChangeAccordingToParent", onReverseVisibleChangeAccordingToParent},
  };
  return table;
}

bool ActionUtility::runState(const std::string& name, const StateCall& call) {
  auto it = stateHandlers().find(name);
  if (it == stateHandlers().end()) return false;
  it->second(call);
  return true;
}

}  // namespace app::kitchen
