/*
 * Carries out what kitchen objects do to one another when they are let go, moved or switched.
 * runParent and runState look a handler up by name in two fixed tables, and the handler checks
 * class and position before it changes poses, bodies and pictures. Placing and freeing come in
 * pairs that share state: a flag or a filled plate says that a spot is taken, and a mark on the
 * object says who took it. The flags are static and outlive a set of objects, so resetOccupancy
 * must run before a new set is used.
 */
#include "app/sceneWidgets/Kitchen/ActionUtility.hpp"

#include <map>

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
  // The comparison is strict: a parent at x 100 with a width of 40 takes positions between 80 and
  // 120, and an object at exactly 80 or 120 is outside.
  return object.x > parent.x - w / 2 && object.x < parent.x + w / 2 && object.y > parent.y - h / 2 &&
         object.y < parent.y + h / 2;
}

namespace {

void onOnOffAction(const StateCall& c) {
  auto* button = dynamic_cast<OnOffButton*>(&c.object);
  if (!button) return;
  // A child button shows its off picture while its parent is on (the lamps, the oven light).
  if (c.state) {
    button->makeItOff();
    // The juicer's glass, once filled, may be carried to the cups.
    if (button->juiceItem)
      if (auto* glass = dynamic_cast<SpriteAnimation*>(button->juice)) glass->setEnabled(true);
  } else {
    button->makeItOn();
  }
}

void setBodyActive(const StateCall& c) {
  if (!c.object.body) return;
  if (c.state) {
    // Opening enables only the object's own body; the bodies frozen by an earlier closing are not
    // enabled again here.
    c.object.body->setEnabled(true);
    return;
  }
  c.object.body->setEnabled(false);
  // A closing door freezes what stands on its shelves where it stands.
  for (const auto& o : c.objects) {
    // The object itself is skipped because its own position lies within its own bounds, and bodies
    // that are not dynamic are left as they are.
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

// Applies the new state only while the object stands within the parent that changed, so switching
// a parent leaves sprites standing elsewhere as they are.
void onSpriteActionAccordingToParent(const StateCall& c) {
  if (c.parent && isWithinBounds(c.object, *c.parent)) onSpriteAction(c);
}

void onSpriteActionAccordingToParentWithCustomSprite(const StateCall& c) {
  auto* s = dynamic_cast<SpriteAnimation*>(&c.object);
  if (!s || !c.parent || !isWithinBounds(c.object, *c.parent)) return;
  if (c.state) {
    // The sequence is chosen before each play because putBackPosition may have left an egg on
    // "dropping".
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
  // The body goes off in both states, so an object that is shown again does not start moving under
  // physics.
  if (c.object.body) c.object.body->setEnabled(false);
}

void setBody(KitchenObject& o, bool on) {
  if (o.body) o.body->setEnabled(on);
}

// The object's class decides which putBack runs; an object of neither class stays where it is.
void putHome(KitchenObject& o) {
  if (auto* i = dynamic_cast<InteractiveObject*>(&o)) i->putBack();
  if (auto* s = dynamic_cast<SpriteAnimation*>(&o)) s->putBack();
}

void setPlaced(KitchenObject& o) {
  if (auto* i = dynamic_cast<InteractiveObject*>(&o)) i->_isPlacedOnActualPlace = true;
}

// A forced call, which needs no parent, or a release within the parent sends the object home with
// its body off. After a release anywhere else the body is turned on, so physics takes over from
// there.
void putBackAnimation(const ParentCall& c) {
  const bool back = c.forced || (c.parent && isWithinBounds(c.object, *c.parent));
  if (back) {
    putHome(c.object);
    setPlaced(c.object);
  } else if (c.object.id.rfind("pencil", 0) == 0 && c.object.id.size() == 7) {
    // The test above takes "pencil" plus exactly one more character: "pencil3" matches, while
    // "pencil" and "pencil12" do not.
    c.object.rotation = 90;  // a pencil let go away from its holder lies down
  }
  setBody(c.object, !back);
}

void putBackPosition(const ParentCall& c) {
  if (!c.parent || !isWithinBounds(c.object, *c.parent)) return;
  setBody(c.object, false);
  // The present position is the fallback home, so an object of neither class below is not moved.
  float hx = c.object.x, hy = c.object.y;
  if (auto* i = dynamic_cast<InteractiveObject*>(&c.object)) hx = i->initX, hy = i->initY;
  if (auto* s = dynamic_cast<SpriteAnimation*>(&c.object)) {
    hx = s->initX, hy = s->initY;
    // Cooking may have switched the egg to another sequence, so "dropping" is chosen again before
    // the reset.
    if (s->record().name == "eggAnim") {
      s->setSequence("dropping");
      s->reset();
    }
  }
  c.object.setPosition(hx, hy);
  setPlaced(c.object);
}

// Leaves the object exactly where it was let go and only decides whether physics holds it: body
// off inside the parent, on outside it or when there is no parent.
void updateActiveBodyOnBounds(const ParentCall& c) {
  const bool within = c.parent && isWithinBounds(c.object, *c.parent);
  setBody(c.object, !within);
  if (within) setPlaced(c.object);
}

// The riders' visibility is set whatever the object's class; only the tilt needs an
// InteractiveObject.
void pickUpWith(const ParentCall& c, bool showRiders) {
  if (auto* i = dynamic_cast<InteractiveObject*>(&c.object)) i->pickUp();
  for (KitchenObject* o : c.object.attachedObjects) o->isVisible = showRiders;
}

void breakIt(const ParentCall& c) {
  auto* i = dynamic_cast<InteractiveObject*>(&c.object);
  if (!i) return;
  i->broken();
  // broken swaps only the object's own pictures, so what is attached to it has to be hidden here.
  for (KitchenObject* o : c.object.attachedObjects) o->isVisible = false;
}

ActionUtility::OccupancyFlags& flags() {
  return ActionUtility::occupancy();
}

// Goes by the record's name and not by the id, so sprites with different ids can all count as
// eggs.
bool isEgg(const KitchenObject& o) {
  return o.kind() == Kind::Sprite && o.record().name == "eggAnim";
}

// Holds all that differs between the two burners, so placedOnStove and makeBurnerFree serve both.
// The two member pointers choose the burner's flag in the shared occupancy and its mark on the
// object standing there; the two must change together.
struct Burner {
  engine::Point standingPoint;
  // Keyed by object id. An entry replaces the standing point and is not added to it.
  std::map<std::string, engine::Point> corrections;
  const char* button;
  bool ActionUtility::OccupancyFlags::*flag;
  bool InteractiveObject::*mark;
};

const Burner& panBurner() {
  static const Burner b{{599, 282},
                        {{"kattle", {604, 280}}, {"pot", {599, 295}}},
                        "panBurner",
                        &ActionUtility::OccupancyFlags::panBurnerOccupied,
                        &InteractiveObject::_placedOnPanBurner};
  return b;
}

const Burner& kattleBurner() {
  static const Burner b{{670, 279},
                        {{"pan", {665, 282}}, {"pot", {667, 294}}},
                        "kattleBurner",
                        &ActionUtility::OccupancyFlags::kattleBurnerOccupied,
                        &InteractiveObject::_placedOnKattleBurner};
  return b;
}

// A taken burner refuses the object before anything is changed, so it keeps its position and its
// body as they were when it was let go.
void placedOnStove(const ParentCall& c, const Burner& burner) {
  auto* o = dynamic_cast<InteractiveObject*>(&c.object);
  if (!o || !c.parent || !isWithinBounds(*o, *c.parent) || flags().*burner.flag) return;
  setBody(*o, false);
  auto it = burner.corrections.find(o->id);
  // On the pan burner, "pot" has a correction and stands at 599, 295, while an id without one,
  // such as "pan", takes the standing point 599, 282.
  const engine::Point p = it != burner.corrections.end() ? it->second : burner.standingPoint;
  o->setPosition(p.x, p.y);
  o->*burner.mark = true;
  o->_isPlacedOnActualPlace = true;
  flags().*burner.flag = true;
  for (const auto& b : c.objects) {
    // The first object with the button's id decides: the riders show only if it is an OnOffButton
    // that is on. When no object has that id, they keep the visibility they had.
    if (b->id != burner.button) continue;
    auto* button = dynamic_cast<OnOffButton*>(b.get());
    const bool on = button && button->isOn();
    for (KitchenObject* rider : o->attachedObjects) rider->isVisible = on;
    break;
  }
}

void makeBurnerFree(const ParentCall& c, const Burner& burner) {
  auto* o = dynamic_cast<InteractiveObject*>(&c.object);
  // The mark proves that this object holds the burner. Without the test, lifting some other object
  // would free a burner that is still in use.
  if (!o || !(o->*burner.mark)) return;
  o->*burner.mark = false;
  flags().*burner.flag = false;
}

// Lays food in the pan if the pan is free. The shared flag refuses a second piece, and the mark on
// the food lets makePanFree recognise the one that took the place.
void putIntoPanAction(const ParentCall& c) {
  KitchenObject& o = c.object;
  if (!c.parent || !isWithinBounds(o, *c.parent) || flags().panOccupied) return;
  setBody(o, false);
  flags().panOccupied = true;
  o._isPlacedOnPot = true;
  o._newParent = c.parent;
  const bool egg = isEgg(o);
  // The bounds test has to come before this move: afterwards the food's position is the small
  // offset given here, which no longer compares with the parent's own position.
  o.moveInto(*c.parent, -1, egg ? 9 : -4);
  auto* s = dynamic_cast<SpriteAnimation*>(&o);
  // An egg plays as soon as it lands, whether the burner is on or not; other sprites wait for the
  // check below. Its isFilled is cleared for its time in the pan, and makePanFree sets it again.
  if (s && egg) {
    s->play();
    s->isFilled = false;
  }
  // State handlers run when a parent switches, so with a burner that is already on nothing else
  // would start the cooking.
  for (const auto& b : c.objects)
    if (auto* button = dynamic_cast<OnOffButton*>(b.get());
        button && b->id == "panBurner" && button->isOn() && s)
      s->play();
  o._isPlacedOnActualPlace = true;
}

void makePanFree(const ParentCall& c) {
  KitchenObject& o = c.object;
  // Here _isPlacedOnPot means lying in the pan, since putIntoPanAction is what sets it. Only the
  // object that bears it may clear the pan's flag.
  if (!o._isPlacedOnPot) return;
  if (auto* s = dynamic_cast<SpriteAnimation*>(&o); s && isEgg(o)) s->isFilled = true;
  o._isPlacedOnPot = false;
  flags().panOccupied = false;
}

// A plate keeps its occupancy on itself instead of in the shared flags, so several plates can be
// filled at once. The link runs both ways: _newParent leads from the food to the plate for
// makePlateFree, and _addedChild leads from the plate to the food, so that a plate returning home
// can send its food home too.
void putIntoPlateAction(const ParentCall& c) {
  KitchenObject& o = c.object;
  KitchenObject* plate = c.parent;
  if (!plate || !isWithinBounds(o, *plate) || plate->_isFilled) return;
  setBody(o, false);
  o._isPlacedOnPlate = true;
  o._isPlacedOnActualPlace = true;
  o._newParent = plate;
  plate->_addedChild = &o;
  plate->_isFilled = true;
  engine::Point p{0, -9};
  if (o.id == "meetAnim" || o.id == "fullChickenAnim") p = {-2, -14};
  if (isEgg(o)) p = {0, -4};
  o.moveInto(*plate, p.x, p.y);
}

void makePlateFree(const ParentCall& c) {
  KitchenObject& o = c.object;
  if (!o._isPlacedOnPlate) return;
  // The plate is reached through the food's own link and not through the call's parent, so the
  // food can be lifted off even when the call has none.
  if (KitchenObject* plate = o._newParent; plate && plate->_isFilled) {
    plate->_isFilled = false;
    // Were this left set, the plate's next return would send home food that no longer lies on it.
    plate->_addedChild = nullptr;
  }
  o._newParent = nullptr;
  o._isPlacedOnPlate = false;
}

void putIntoPotTopAction(const ParentCall& c) {
  KitchenObject& o = c.object;
  if (!c.parent || !isWithinBounds(o, *c.parent) || flags().potTopOccupied) return;
  setBody(o, false);
  flags().potTopOccupied = true;
  // The flag turns away a second object, while this mark tells makePotTopFree which object may
  // clear the flag.
  o._isPlacedOnPotTop = true;
  o._isPlacedOnActualPlace = true;
  o._newParent = c.parent;
  o.moveInto(*c.parent, -1, -20);
}

void makePotTopFree(const ParentCall& c) {
  KitchenObject& o = c.object;
  if (!o._isPlacedOnPotTop) return;
  o._isPlacedOnPotTop = false;
  flags().potTopOccupied = false;
}

// There is no occupancy test, so one object after another can go in, each with its own return
// timer.
void putIntoPotAction(const ParentCall& c) {
  KitchenObject& o = c.object;
  if (!c.parent || !isWithinBounds(o, *c.parent)) return;
  if (auto* pot = dynamic_cast<InteractiveObject*>(c.parent)) pot->showSoupImage();
  o.startPutBackTimer();
  // With any other parent the object keeps its size and body, yet its return timer is already
  // running.
  if (c.parent->id == "pot") {
    // Sunk into the soup: gone until the return, and no body left to fall out of the pot.
    o.xScale = o.yScale = 0.001f;
    setBody(o, false);
    o._isPlacedOnActualPlace = true;
  }
}

void putIntoGrinderAction(const ParentCall& c) {
  KitchenObject& fruit = c.object;
  auto* juicer = dynamic_cast<OnOffButton*>(c.parent);
  if (!juicer || !isWithinBounds(fruit, *juicer)) return;
  fruit.setPosition(833, 257);
  fruit.startPutBackTimer();
  // Every juice sprite is hidden first, so that at most the one named by this fruit's juiceId
  // shows afterwards.
  for (const auto& o : c.objects)
    if (o->kind() == Kind::Sprite && o->record().row.value("isJuice", false)) o->setVisible(false);
  fruit.xScale = fruit.yScale = 0.001f;
  // In the juicer the fruit has no body to fall out of it with.
  setBody(fruit, false);
  fruit._isPlacedOnActualPlace = true;
  const std::string juiceId = fruit.record().row.value("juiceId", std::string());
  for (const auto& o : c.objects) {
    auto* glass = dynamic_cast<SpriteAnimation*>(o.get());
    if (!glass || o->id != juiceId) continue;
    glass->setVisible(true);
    glass->reset();
    // onOnOffAction reads both fields: a set juiceItem says that the juicer has been filled, and
    // juice is the glass it then enables.
    juicer->juiceItem = &fruit;
    juicer->juice = glass;
    return;
  }
}

bool isOneOf(const std::string& id, std::initializer_list<const char*> ids) {
  for (const char* i : ids)
    if (id == i) return true;
  return false;
}

void setPose(KitchenObject& o, float rotation, float x, float y) {
  o.rotation = rotation;
  o.setPosition(x, y);
}

// Undoes what onParentAction started. rotationParent is left set, so onParentAction keeps coming
// here for the same vessel while the pourer is outside it.
void stopPouring(KitchenObject& pourer, SpriteAnimation& vessel) {
  pourer.rotation = 0;
  for (KitchenObject* drop : pourer.attachedObjects) {
    drop->isVisible = false;
    if (auto* s = dynamic_cast<SpriteAnimation*>(drop)) s->stop();
  }
  vessel.stop();
}

// Runs for each move of a pourer near a vessel. Inside the bounds the pourer snaps to a tilted
// pose beside the vessel, its drops take the drink's colour and the vessel's filling plays;
// outside, the pouring stops.
void onParentAction(const ParentCall& c) {
  auto* vessel = dynamic_cast<SpriteAnimation*>(c.parent);
  if (!vessel) return;
  KitchenObject& o = c.object;
  if (isWithinBounds(o, *vessel)) {
    // With the vessel at 300, 200 the mug goes to 270, 160, the listed tins and bottles to 320,
    // 172, and any other pourer to 334, 157.
    if (o.id == "coffeeMug")
      setPose(o, 40, vessel->x - 30, vessel->y - 40);
    else if (isOneOf(o.id, {"dewTinPack", "stingTinPack", "cokeTinPack", "redBullTinPack", "milkBottle",
                            "milkBottle1"}))
      setPose(o, -60, vessel->x + 20, vessel->y - 28);
    else
      setPose(o, -60, vessel->x + 34, vessel->y - 43);
    vessel->updateColor(o);
    const engine::Color tint = SpriteAnimation::drinkColor(o.id);
    for (KitchenObject* drop : o.attachedObjects) {
      drop->isVisible = true;
      if (auto* s = dynamic_cast<SpriteAnimation*>(drop)) {
        s->sprite().tint = tint;
        s->play();
      }
    }
    // Remembers which vessel is being filled. A call for another vessel, which the pourer is also
    // outside of, then does not stop the pouring.
    o.rotationParent = vessel->id;
    vessel->play();
  } else if (o.rotationParent == vessel->id) {
    stopPouring(o, *vessel);
  }
}

void sauceRotation(const ParentCall& c) {
  auto* filling = dynamic_cast<SpriteAnimation*>(c.parent);
  if (!filling) return;
  KitchenObject& o = c.object;
  KitchenObject* target = filling;
  float correction = 0;
  // When the bowl that holds the filling has itself been put into something, such as a plate, the
  // bounds and the pose are taken from that object. With the target at 400, 300, "cornFood" then
  // goes to 440, 278 instead of 440, 290.
  if (KitchenObject* bowl = filling->attachedTo(); bowl && bowl->_newParent) {
    target = bowl->_newParent;
    correction = -12;
  }
  if (isWithinBounds(o, *target)) {
    if (isOneOf(o.id, {"fingerChips", "potatoFood", "cornFood"}))
      setPose(o, -60, target->x + 40, target->y - 10 + correction);
    else
      setPose(o, -120, target->x + 30, target->y - 40 + correction);
    o.rotationParent = filling->id;
    // The filling is hidden until something is poured into the bowl.
    filling->isVisible = true;
    filling->play();
  } else if (o.rotationParent == filling->id) {
    o.rotation = 0;
    // The filling is stopped but not hidden, so what has been poured stays in view.
    filling->stop();
  }
}

// Here the moved object is the sprite that plays, whereas in onParentAction and sauceRotation it
// is the parent. rotationParent again limits the stop to the parent it was last used over.
void saltAction(const ParentCall& c) {
  auto* shaker = dynamic_cast<SpriteAnimation*>(&c.object);
  if (!shaker || !c.parent) return;
  if (isWithinBounds(*shaker, *c.parent)) {
    shaker->setPosition(c.parent->x + 35, c.parent->y - 10);
    shaker->rotationParent = c.parent->id;
    shaker->play();
  } else if (shaker->rotationParent == c.parent->id) {
    shaker->stop();
  }
}

void touchEndRotate(const ParentCall& c) {
  KitchenObject& o = c.object;
  o.rotation = 0;
  // Let go while pouring, the drink stops: upright, no drops, the vessel's filling paused.
  if (!o.rotationParent.empty())
    for (const auto& v : c.objects)
      if (v->id == o.rotationParent) {
        // Only a pourer with attached drops stops the vessel; for an object without them the
        // vessel's animation is left alone.
        if (auto* vessel = dynamic_cast<SpriteAnimation*>(v.get()); vessel && !o.attachedObjects.empty())
          stopPouring(o, *vessel);
        break;
      }
  if (o.id == "saltDropAnim" || o.id == "pepperDropAnim")
    if (auto* s = dynamic_cast<SpriteAnimation*>(&o)) s->stop();
  // A body already falling takes the upright pose, or the next step would tilt it back.
  if (o.body && o.body->enabled()) o.body->syncFromDisplay();
}

}  // namespace

ActionUtility::OccupancyFlags& ActionUtility::occupancy() {
  static OccupancyFlags f;
  return f;
}

void ActionUtility::resetOccupancy(const std::vector<KitchenObjectPtr>& objects) {
  OccupancyFlags& f = occupancy();
  f = OccupancyFlags{};
  // A fresh set of flags has both burners taken. They are cleared here because the loop only ever
  // adds to them with "or", so a burner that started as true could never come out free.
  f.panBurnerOccupied = f.kattleBurnerOccupied = false;
  for (const auto& o : objects)
    if (auto* i = dynamic_cast<InteractiveObject*>(o.get())) {
      // On a new object this mark comes from "placedOnPanBurner" in its record, so one object with
      // it set is enough to take the burner.
      f.panBurnerOccupied = f.panBurnerOccupied || i->_placedOnPanBurner;
      f.kattleBurnerOccupied = f.kattleBurnerOccupied || i->_placedOnKattleBurner;
    }
}

// The keys are the names that records use, so renaming one silently disconnects the records that
// still use the old name. Entries that share a function differ only in what they pass: the burner
// for the stoves, the riders' visibility for the pick-ups.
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
      {"onParentAction", onParentAction},
      {"sauceRotation", sauceRotation},
      {"saltAction", saltAction},
      {"placedOnPanStove", [](const ParentCall& c) { placedOnStove(c, panBurner()); }},
      {"placedOnKattleStove", [](const ParentCall& c) { placedOnStove(c, kattleBurner()); }},
      {"makePanBurnerFree", [](const ParentCall& c) { makeBurnerFree(c, panBurner()); }},
      {"makeKattleBurnerFree", [](const ParentCall& c) { makeBurnerFree(c, kattleBurner()); }},
      {"putIntoPanAction", putIntoPanAction},
      {"makePanFree", makePanFree},
      {"putIntoPlateAction", putIntoPlateAction},
      {"makePlateFree", makePlateFree},
      {"putIntoPotTopAction", putIntoPotTopAction},
      {"makePotTopFree", makePotTopFree},
      {"putIntoPotAction", putIntoPotAction},
      {"putIntoGrinderAction", putIntoGrinderAction},
      {"makeDespenserFree",
       [](const ParentCall& c) {
         if (auto* s = dynamic_cast<SpriteAnimation*>(&c.object)) s->_isPlacedOnDispenser = false;
       }},
  };
  return table;
}

bool ActionUtility::runParent(const std::string& name, const ParentCall& call) {
  auto it = parentHandlers().find(name);
  if (it == parentHandlers().end()) return false;
  it->second(call);
  return true;
}

// This table is separate from the parent one: runState does not find a parent handler's name, nor
// runParent a name listed here.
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
