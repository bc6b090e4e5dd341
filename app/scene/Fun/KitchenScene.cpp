/*
 * Builds a scrolling physics room from data records and turns touches, contacts and animation ends
 * into named actions on its objects. The background step makes the world and display groups that
 * the content step then fills: objects are registered and given bodies, then layered, and only
 * then does the world start. Handlers share one touch lock, with falling_ naming the object whose
 * release closed it. A press may freeze the other loose bodies; the release closes the lock,
 * unless the object has found its place, and a contact, coming to rest or a switched-off body
 * opens it and ends the freeze.
 */
#include "app/scene/Fun/KitchenScene.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "app/Geometry.hpp"
#include "app/Services.hpp"
#include "app/sceneWidgets/Kitchen/InteractiveObject.hpp"
#include "app/sceneWidgets/Kitchen/KitchenScenePaths.hpp"
#include "app/sceneWidgets/Kitchen/OnOffButton.hpp"
#include "app/sceneWidgets/Kitchen/PaintPapersModule.hpp"
#include "app/sceneWidgets/Kitchen/SpriteAnimation.hpp"
#include "app/utilities/DinoUtility.hpp"
#include "app/utilities/device.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/widgets/ScrollView.hpp"

namespace app {

using namespace kitchen;
namespace physics = engine::physics;

namespace {
ActivitySceneParams form() {
  ActivitySceneParams p;
  p.contentStarts = ContentStart::OnCreate;
  p.home = HomeAction::FirstParentGame;
  return p;
}

// These ids get the sticker collision filter in buildObjects; the match is on the whole id, so a
// longer id that starts the same way does not count.
bool isStickerId(const std::string& id) {
  for (const char* s : {"cat", "watermelon", "tree", "ship", "camposs"})
    if (id == s) return true;
  return false;
}

// The corners go round in order from (x1, y1). The ceiling and the right wall pass their larger
// value first, which turns the winding the other way.
std::vector<engine::Point> box(float x1, float y1, float x2, float y2) {
  return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
}
}  // namespace

KitchenScene::KitchenScene(Services& services) : ActivityScene(services, form()) {}

KitchenScene::~KitchenScene() {
  // The objects' bodies go with the world; the objects may outlive it in the display tree.
  for (auto& o : cleanList_) o->body.reset();
  world_.reset();
}

std::vector<std::vector<engine::Point>> KitchenScene::groundElements() {
  const float W = kKitchenWidth, H = kKitchenHeight, M = kWallMargin, T = kLedgeThickness;
  // 0.7 x 770 + 40 = 579 from the centre, well past the picture's half height of 385, which makes
  // the floor and ceiling thick slabs and not thin lines.
  const float out = 0.7f * H + M;  // how far the ceiling and floor reach outwards
  // The ends are fractions of the width and the top is in plain units, both from the picture's
  // centre: ledge(0.2, 0.5, 210) spans x 338.4 to 846 and y 210 to 220.
  auto ledge = [&](float fromW, float toW, float top) { return box(fromW * W, top, toW * W, top + T); };
  return {
      box(-W / 2, -0.496f * H, W / 2, -out),             // ceiling
      box(-W / 2, 0.49f * H, W / 2, out),                // floor
      box(-(0.6f * W + M), -H / 2, -0.499f * W, H / 2),  // left wall
      box(0.6f * W, -H / 2, 0.477f * W + M, H / 2),      // right wall
      ledge(-0.5f, 0.07f, 168),
      ledge(-0.23f, 0.11f, 220),
      ledge(-0.24f, 0.13f, 268),
      ledge(0.2f, 0.5f, 210),
      ledge(0.1f, 0.5f, 300),
      ledge(-0.5f, -0.39f, 210),
      ledge(-0.5f, -0.39f, 300),
  };
}

void KitchenScene::buildBackground() {
  const Geometry& geo = services().geometry;
  engine::Engine& e = services().engine;
  // 1. The world, in the coordinates of the scroll content.
  scroll_ = std::make_shared<engine::ScrollView>(e, geo._W + geo.androidExtraSidesWidth, kKitchenHeight);
  scroll_->id = "kitchen";
  scroll_->horizontalScroll = true;
  scroll_->verticalScroll = false;
  scroll_->hideBackground();
  scroll_->setPosition(geo._w, geo._h);
  view->insert(scroll_);
  // The cast is unchecked, so the scroll view's content has to be a Group; the world takes it as a
  // shared pointer.
  auto content = std::static_pointer_cast<engine::Group>(scroll_->content().shared_from_this());
  world_ = std::make_unique<physics::World>(e, content);

  ground_ = engine::make<engine::Image>(scroll_.get(), picturePath("background.jpg"), kKitchenWidth,
                                        kKitchenHeight);
  ground_->id = "ground";
  // With the middle at (846, 385), an element measured from the centre lands in scroll units by
  // adding that point: the floor's top, 0.49 x 770 = 377.3, lies at y 762.3.
  ground_->setPosition(kKitchenWidth / 2, kKitchenHeight / 2);
  physics::BodyDef def;
  def.type = physics::BodyType::Static;
  def.ownerId = "ground";
  for (auto& element : groundElements()) {
    physics::ElementDef el;
    el.polygon = std::move(element);
    el.friction = 1;
    el.bounce = 0;
    el.category = kGroundCategory;
    // Mask 15 is the bits 1, 2, 4 and 8, so the ground accepts pictures (4) and stickers (8)
    // alike.
    el.mask = kGroundMask;
    def.elements.push_back(std::move(el));
  }
  world_->addBody(ground_, def);

  // The hint arrow towards the door at the kitchen's right end.
  arrow_ = engine::make<engine::Image>(scroll_.get(), picturePath("arrowRight.png"), 60, 36);
  arrow_->id = "arrow";
  arrow_->setPosition(kKitchenWidth - 120, geo._h + 20);

  // Made after the picture and the arrow and before the overlay, so that objects draw over the
  // first two and under the light.
  objectGroup_ = engine::make<engine::Group>(scroll_.get());
  objectGroup_->id = "objects";

  overlay_ = engine::make<engine::Rect>(scroll_.get(), kKitchenWidth, kKitchenHeight);
  overlay_->id = "light_overlay";
  overlay_->setFillColor({1, 1, 1, 1});
  overlay_->alpha = kOverlayAlpha;
  overlay_->setPosition(kKitchenWidth / 2, kKitchenHeight / 2);
}

void KitchenScene::buildContent(const engine::SceneOptions&) {
  // Every object must be registered before the layer pass, which finds followers by id and
  // silently passes over one that does not exist yet.
  buildObjects();
  layerPass();
  // Every visit starts with the burners, the pan and the lid's spot as its objects stand.
  ActionUtility::resetOccupancy(registry_.getObjects());
  // Started once all bodies are added and all objects are in their groups, so the first step sees
  // the finished room.
  world_->start();
  // Followers track their leaders every frame, after the world's step has moved the leaders.
  frameListener_ = tasks().everyFrame([this](engine::Ms) {
    for (const auto& o : registry_.getObjects())
      if (o->hasEnterFrame()) o->enterFrame();
    // A falling object whose body was switched off before it touched anything (a re-close, a
    // freeze, hidden, put back) will never report a contact: the lock opens now instead.
    if (!touchAllowed && falling_ && !(falling_->body && falling_->body->enabled()))
      reopenLock(*falling_, false);
    // One that has come to rest without a contact being reported (let go already lying where it
    // stops) would keep the kitchen locked for good: at rest, it has landed.
    else if (!touchAllowed && falling_ && !falling_->isFocus && !falling_->body->awake())
      reopenLock(*falling_, true);
  });
  scroll_->setScrollWidth(kScrollWidth);
}

// Each object goes into two lists: the registry answers lookups by id, and cleanList_ is walked to
// clean objects on stop and to drop their bodies on destruction.
void KitchenScene::register_(const KitchenObjectPtr& o) {
  registry_.addObject(o);
  cleanList_.push_back(o);
}

void KitchenScene::buildObjects() {
  engine::Runtime& rt = services().engine.runtime();
  const Geometry& geo = services().geometry;
  KitchenParameters params(services().engine.files(), *services().device);
  // Each axis falls back by itself: a record with x but no y keeps its x and takes _h for y.
  auto place = [&](KitchenObject& o) {
    o.setPosition(o.record().x.value_or(geo._w), o.record().y.value_or(geo._h));
  };

  for (const KitchenRecord& r : params.getStaticImages()) {
    auto o = std::make_shared<StaticImage>(rt, r);
    place(*o);
    register_(o);
    // A static image without shapes gets no body, which is why handlers test body before using it.
    if (r.shapes) {
      physics::BodyDef def;
      def.type = physics::BodyType::Static;
      def.ownerId = r.id;
      def.elements = DinoUtility::createPhysicsBodyPrms(r.shapes);
      o->body = world_->addBody(o, def);
    }
  }
  for (const KitchenRecord& r : params.getInteractiveImages()) {
    auto o = std::make_shared<InteractiveObject>(rt, r);
    place(*o);
    register_(o);
    // Must come before the filter is chosen, since that asks isSticker().
    o->setSticker(isStickerId(r.id));
    // A sticker's mask 1 names only the ground's category. Other pictures have mask 3, the bits 1
    // and 2, which leaves out their own category 4 and the stickers' 8, so loose pictures do not
    // pile up on each other.
    const DinoUtility::CollisionFilter filter =
        o->isSticker() ? DinoUtility::CollisionFilter{kStickerCategory, kStickerMask}
                       : DinoUtility::CollisionFilter{kInteractiveCategory, kInteractiveMask};
    physics::BodyDef def;
    def.ownerId = r.id;
    def.fixedRotation = true;
    def.enabled = false;  // resting until first let go
    def.elements = DinoUtility::createPhysicsBodyPrms(r.shapes, filter);
    if (!r.shapes) {
      // One box over the main picture.
      physics::ElementDef box;
      box.boxWidth = o->pictureWidth();
      box.boxHeight = o->pictureHeight();
      box.density = 10;
      box.friction = 1;
      box.bounce = 0;
      box.category = filter.categoryBits;
      box.mask = filter.maskBits;
      def.elements.push_back(box);
    }
    o->body = world_->addBody(o, def);
    // The handlers stored on the object capture this bare pointer; a shared pointer held in the
    // object's own callback would keep the object alive for good.
    InteractiveObject* raw = o.get();
    o->touchInput = &services().engine.touch();
    // Asked at each touch and not copied, so a change of the lock takes effect at once.
    o->isTouchEnabled = [this] { return touchAllowed; };
    o->onEvent = [this, raw](const PhaseEvent& e) { onInteract(*raw, e.phase); };
    o->getParentVisibility = [this, raw] { return parentIsOn(*raw); };
    // The door's dependants are set first and the forced touch-end actions run after, so the
    // latter have the last word on the returned object.
    o->onReturned = [this, raw] {
      if (auto* door = registry_.getParent(raw->record().parentDoorId); door && door->closedStatus)
        door->closedStatus();
      resetTouchActions(*raw);
    };
    o->body->onContact = [this, raw](const physics::ContactEvent& e) { onContact(*raw, e); };
    o->body->onImpact = [this, raw](const physics::ImpactEvent& e) { onInteractiveImpact(*raw, e); };
    // Only pictures and sprite objects enter this list, so static images, buttons and wall spots
    // are never frozen by a carry.
    carryFreezeList_.push_back(raw);
    // rfind from position 0 is a prefix test: "drawing_paper2" counts, "old_drawing_paper" does
    // not.
    if (r.id.rfind("drawing_paper", 0) == 0) drawingPapers_.push_back(raw);
  }
  for (const KitchenRecord& r : params.getOnOffImages()) {
    auto b = std::make_shared<OnOffButton>(rt, r);
    b->isTouchEnabled = [this] { return touchAllowed; };
    place(*b);
    register_(b);
    OnOffButton* raw = b.get();
    b->onEvent = [this, raw](const PhaseEvent& e) {
      if (e.phase == OnOffButton::kPress) onButtonPress(*raw, raw->isOn());
    };
    // The initial state: every dependant in the off state; the button's own picture stays.
    b->closedStatus = [this, raw] { onButtonPress(*raw, false); };
  }
  for (const KitchenRecord& r : params.getWallPaintings()) {
    auto s = std::make_shared<PaintPapersModule>(rt, r);
    place(*s);
    // Read back after placing, so they hold the real position even when the record gives no x or
    // y.
    s->initX = s->x;
    s->initY = s->y;
    register_(s);
    wallSpots_.push_back(s.get());
  }
  for (const KitchenRecord& r : params.getSprites()) {
    auto sp = SpriteAnimation::make(rt, services().engine.files(), r);
    // A record that yields no sprite is left out whole. Nothing is registered under its id, so
    // later lookups of it find null and are skipped.
    if (!sp) continue;
    SpriteAnimation* raw = sp.get();
    sp->isTouchEnabled = [this] { return touchAllowed; };
    sp->canOpenWindow = [this] { return isCurtainOpen(); };
    place(*sp);
    sp->resetScale();
    register_(sp);
    physics::BodyDef def;
    def.ownerId = r.id;
    def.fixedRotation = true;
    // As with the pictures, the body stays off until the sprite is first let go.
    def.enabled = false;
    def.elements = DinoUtility::createPhysicsBodyPrms(r.shapes);
    if (!r.shapes) {
      // One box over the first frame as drawn, at half scale.
      physics::ElementDef box;
      box.boxWidth = sp->sprite().width() * SpriteAnimation::kScale;
      box.boxHeight = sp->sprite().height() * SpriteAnimation::kScale;
      box.density = 10;
      box.friction = 1;
      box.bounce = 0;
      def.elements.push_back(box);
    }
    sp->body = world_->addBody(sp, def);
    carryFreezeList_.push_back(raw);
    sp->onEvent = [this, raw](const PhaseEvent& e) {
      if (e.phase == "ended") onSpriteEnded(*raw);
    };
    sp->closedStatus = [this, raw] { pushSpriteState(*raw); };
    // The handler is looked up when the sprite is put back, and it hands the sprite's open state
    // at that moment to the children.
    sp->onPutBack = [raw] {
      if (raw->closedStatus) raw->closedStatus();
    };
    sp->getParentVisibility = [this, raw] { return parentIsOn(*raw); };
    sp->onReturned = [this, raw] { resetTouchActions(*raw); };
    sp->onDragTouch = [this, raw](const engine::TouchEvent& e) { return onSpriteTouch(*raw, e); };
    sp->body->onContact = [this, raw](const physics::ContactEvent& e) { onContact(*raw, e); };
    // A key absent from the row counts as false, so a sprite starts or becomes moveable here only
    // when its record says so.
    if (r.row.value("autoStart", false)) sp->play();
    if (r.row.value("moveable", false)) sp->setEnabled(true);
  }
}

// A missing curtain, or one that is not a sprite object, counts as closed, which keeps the window
// shut.
bool KitchenScene::isCurtainOpen() const {
  auto* curtain = dynamic_cast<SpriteAnimation*>(registry_.getParent("winCloth"));
  return curtain && curtain->isOpened;
}

// Each child runs its own action name with the sprite's open state as it is now, so calling this
// again after a change brings the children up to date.
void KitchenScene::pushSpriteState(SpriteAnimation& sprite) {
  for (KitchenObject* child : registry_.getChildren(sprite.id))
    runStateAction(*child, child->action, sprite.isOpened, &sprite);
}

// The order is fixed: the parent hears of the end first, then the children get the open state, and
// only then is the next sequence set up.
void KitchenScene::onSpriteEnded(SpriteAnimation& sprite) {
  if (sprite.record().reportParentOnComplete)
    if (KitchenObject* parent = reference(sprite, sprite.parentId, "parentId")) {
      runStateAction(*parent, parent->record().spriteCompleteAction, true, nullptr);
      // Comes after the completion action, so what closedStatus sets is what remains.
      if (parent->id == "ovenMeter" && parent->closedStatus) parent->closedStatus();
    }
  pushSpriteState(sprite);
  // Kept before switchSequence puts another sequence in place; the tap check below needs both the
  // one that ended and the one that comes next.
  const std::string ended = sprite.sprite().sequence();
  sprite.switchSequence();
  // Water switched on while it was closing runs again once "close" has ended, so the tap never
  // stands dry under a sink that shows on.
  if (ended == "close" && !sprite.touchable() && sprite.sprite().sequence() == "open")
    if (auto* parent = dynamic_cast<OnOffButton*>(registry_.getParent(sprite.parentId));
        parent && parent->isOn())
      sprite.play();
  // The hint arrow shows the way to the garden door until the door is first used.
  if (sprite.id == "openDoor" && arrow_) arrow_->isVisible = false;
}

void KitchenScene::layerPass() {
  for (int n = 1; n <= 4; ++n) {
    auto g = engine::make<engine::Group>(objectGroup_.get());
    g->id = "layer" + std::to_string(n);
    layers_.push_back(g);
  }
  // Followers may be registered after their leaders: the list is walked as it stands.
  const auto objects = registry_.getObjects();
  for (const auto& o : objects) {
    // Values 1 to 4 pick a layer, so 3 gives layers_[2], named "layer3". Any other value, such as
    // 0 or 5, leaves the object in objectGroup_ itself.
    const int z = o->zIndex();
    std::shared_ptr<engine::Group> back =
        z >= 1 && z <= 4 ? layers_[static_cast<size_t>(z - 1)] : objectGroup_;
    // The first group is where the object rests, the second where it goes when brought to the
    // front. Both must be set before toBack is called.
    o->setLayerGroups(back, objectGroup_);
    o->toBack();
    if (o->closedStatus) o->closedStatus();
    if (o->record().attachedWith.empty()) continue;
    // Emptied first, so the list ends up holding only followers named in the record that really
    // exist.
    o->attachedObjects.clear();
    for (const Follower& f : o->record().attachedWith) {
      KitchenObject* follower = registry_.getParent(f.id);
      if (!follower) continue;
      follower->attachTo(o.get(), f.deltaX, f.deltaY);
      o->attachedObjects.push_back(follower);
      // The follower moves into its leader's present group, so both share one layer and one
      // coordinate system.
      if (auto* g = o->_actualParent()) g->insert(follower->shared_from_this());
    }
  }
}

void KitchenScene::setLightOverlayVisible(bool visible) {
  if (overlay_) overlay_->isVisible = visible;
}

void KitchenScene::runStateAction(KitchenObject& object, const std::string& name, bool state,
                                  KitchenObject* parent) {
  ActionUtility::runState(name, {object, state, parent, registry_.getObjects()});
}

void KitchenScene::onButtonPress(OnOffButton& button, bool isOn) {
  for (KitchenObject* child : registry_.getChildren(button.id))
    runStateAction(*child, child->action, isOn, &button);
  // The layer pass calls the switch's closedStatus, which comes here with false, so the overlay
  // starts hidden.
  if (button.id == "switch") setLightOverlayVisible(isOn);
  // Opening or closing the fridge leaves the eggs where they lie.
  if (button.id == "refregratorDoor")
    for (const char* egg : {"eggAnim01", "eggAnim02", "eggAnim03"})
      if (KitchenObject* o = reference(button, egg, "eggs"); o && o->body) o->body->setEnabled(false);
}

void KitchenScene::runAction(KitchenObject& object, const std::string& name, KitchenObject* parent,
                             bool forced) {
  ActionUtility::runParent(name, {object, parent, registry_.getObjects(), forced});
}

namespace {
bool isPencil(const std::string& id) {
  return id == "pencil1" || id == "pencil2" || id == "pencil3" || id == "pencil4";
}
}  // namespace

// A press takes the object out of the physics, a move checks what it passes over, and a release
// puts it back and settles the lock. The steps within each phase depend on their order.
void KitchenScene::onInteract(InteractiveObject& o, const std::string& phase) {
  if (phase == InteractiveObject::kPress) {
    if (!touchAllowed) return;
    // Cleared at each press so that the next drop may again report one impact.
    o.isHittedToGround = false;
    // Marks that this object's next contact or placing may open the lock and end the freeze.
    o.canListenForDisabledActions = true;
    applyDisabledElements(o, false);
    // applyDisabledElements skips the carried object, so its own body is switched off here;
    // otherwise the world would pull at it during the drag.
    if (o.body) o.body->setEnabled(false);
    o.toFront();
    for (KitchenObject* f : o.attachedObjects)
      if (f->record().row.value("doComeOnFront", false)) f->toFront();
    for (const auto& name : o.record().touchBeganActions) runAction(o, name, nullptr, false);
    if (std::find(drawingPapers_.begin(), drawingPapers_.end(), &o) != drawingPapers_.end())
      for (KitchenObject* s : wallSpots_) static_cast<PaintPapersModule*>(s)->playVisible();
  } else if (phase == InteractiveObject::kMoved) {
    if (isPencil(o.id)) {
      // The tip is the picture's lower right corner. A 40 x 60 pencil at (100, 200) has its tip at
      // (120, 230) and starts a paper at (115, 238), 5 and 8 units away; more than 10 on either
      // axis is a miss.
      const float tipX = o.x + o.pictureWidth() / 2, tipY = o.y + o.pictureHeight() / 2;
      for (KitchenObject* p : drawingPapers_)
        if (std::abs(tipX - p->x) <= 10 && std::abs(tipY - p->y) <= 10)
          static_cast<InteractiveObject*>(p)->startDrawing();
    }
    runTouchRotateActions(o);
  } else if (phase == InteractiveObject::kEnded) {
    // Done before the body is switched on, so the body does not wake up inside a wall.
    keepInsideRoom(o);
    if (o.body) o.body->setEnabled(true);
    if (o.id == "pan") o.toBack();
    if (std::find(drawingPapers_.begin(), drawingPapers_.end(), &o) != drawingPapers_.end()) {
      // All spots are hidden first, whether or not one then takes the paper.
      for (KitchenObject* s : wallSpots_) static_cast<PaintPapersModule*>(s)->setInvisible();
      for (KitchenObject* s : wallSpots_) {
        auto* spot = static_cast<PaintPapersModule*>(s);
        // A free spot takes the paper within 20 units on each axis: an offset of (20, -15) fits,
        // (21, 0) does not. With several in reach, the first in the list wins.
        if (spot->getFilledStatus() || std::abs(o.x - spot->x) > 20 || std::abs(o.y - spot->y) > 20) continue;
        o.placeOnNewPosition(spot->x, spot->y, spot);
        spot->setFilled();
        // The release has just switched the body on; off again, the paper hangs on the wall and
        // does not fall.
        if (o.body) o.body->setEnabled(false);
        // Tells lockOnRelease that nothing is going to fall, so the lock need not wait for a
        // contact.
        o._isPlacedOnActualPlace = true;
        break;
      }
    }
    runTouchEndActions(o, false);
    // Only the presence of the key is tested; its value plays no part here.
    if (o.record().row.contains("juiceId")) {
      if (KitchenObject* juicer = reference(o, "juicer", "juicer"))
        runAction(o, "putIntoGrinderAction", juicer, false);
    }
    // Comes last because it reads _isPlacedOnActualPlace, which the steps above may have set.
    lockOnRelease(o);
  }
}

void KitchenScene::keepInsideRoom(KitchenObject& o) {
  if (o.parent() != objectGroup_.get()) return;  // carried objects lie in the kitchen's own units
  const engine::Point box = o.boxSize();
  // The larger drawn side serves both axes, so the object also fits after a quarter turn. A 100 x
  // 60 picture at scale 0.5 gives 50 / 2 + 1 = 26, the 1 keeping it just clear of the wall.
  const float r = std::max(box.x * std::abs(static_cast<float>(o.xScale)),
                           box.y * std::abs(static_cast<float>(o.yScale))) /
                      2 +
                  1;
  // In scroll units the room runs from about 1.7 to 1693.1 across and from 3.1 to 762.3 down. An
  // object with r = 26 let go at x = 5 is therefore moved to about 27.7.
  const float W = kKitchenWidth, H = kKitchenHeight;
  // The inner faces of the walls, the ceiling and the floor of the ground body.
  const float left = W / 2 - 0.499f * W, right = W / 2 + 0.477f * W + kWallMargin;
  const float top = H / 2 - 0.496f * H, bottom = H / 2 + 0.49f * H;
  // An object too large for the room is left alone on that axis, because std::clamp is undefined
  // when its lower bound exceeds the upper one.
  if (right - left > 2 * r) o.x = std::clamp(static_cast<float>(o.x), left + r, right - r);
  if (bottom - top > 2 * r) o.y = std::clamp(static_cast<float>(o.y), top + r, bottom - r);
}

// A placed object will not fall, so the freeze ends and the lock opens at once. Any other closes
// the lock and is remembered in falling_, for onContact or the per-frame check to open.
void KitchenScene::lockOnRelease(KitchenObject& o) {
  if (o._isPlacedOnActualPlace) {
    if (o.canListenForDisabledActions) {
      // Clearing the flag makes the release of the freeze happen once per press.
      o.canListenForDisabledActions = false;
      applyDisabledElements(o, true);
      touchAllowed = true;
    }
  } else {
    touchAllowed = false;  // until the falling object first touches something
    falling_ = &o;
  }
}

void KitchenScene::reopenLock(KitchenObject& o, bool afterContact) {
  // An object other than the one waited for leaves falling_ as it is.
  if (&o == falling_) falling_ = nullptr;
  // Without this, every further contact of the object would open the lock again while another one
  // is falling.
  o.canListenForDisabledActions = false;
  touchAllowed = true;
  // With no contact there is no physics step to wait for, so the other bodies are switched on
  // right here.
  if (!afterContact) {
    applyDisabledElements(o, true);
    return;
  }
  // The freeze is released a moment after the contact, once the step that reported it is over.
  KitchenObject* raw = &o;
  tasks().timer(10, [this, raw] { applyDisabledElements(*raw, true); });
}

void KitchenScene::onContact(KitchenObject& o, const physics::ContactEvent& e) {
  const bool sprite = o.kind() == Kind::Sprite;
  if (sprite) o.toBack();
  // A contact counts only when the object is no longer held and its press has not been settled
  // yet; contacts of objects lying about change nothing.
  if (!o.isFocus && o.canListenForDisabledActions) reopenLock(o, true);
  if (!sprite) o.toBack();
  // Records without a collisionForce act on any touch of the named object. Those with one are left
  // to onInteractiveImpact, which knows how hard the hit was.
  if (!o.record().collisionForce && !o.record().collisionId.empty() && e.otherId == o.record().collisionId)
    runAction(o, o.record().collisionAction, nullptr, false);
  // The flag is set before the call, so repeated contacts with the bin throw the object away once.
  if (e.otherId == "dustbin" && !o.isPuttedIntoDusbin) {
    o.isPuttedIntoDusbin = true;
    o.putIntoDustbin();
  }
}

// Only a parent that is a button and is off gives false. No parent, an id that names nothing and a
// parent of another kind all count as on.
bool KitchenScene::parentIsOn(const KitchenObject& o) {
  if (o.parentId.empty()) return true;
  auto* parent = dynamic_cast<OnOffButton*>(reference(o, o.parentId, "parentId"));
  return !parent || parent->isOn();
}

KitchenObject* KitchenScene::reference(const KitchenObject& from, const std::string& id, const char* key) {
  // The newlines in the key below keep its three parts apart, so different objects and keys cannot
  // join into the same text; insert reports true the first time only.
  if (KitchenObject* o = registry_.getParent(id)) return o;
  // Said once per object and key, then skipped without a word.
  if (dangling_.insert(from.id + "\n" + key + "\n" + id).second)
    std::cerr << "kitchen: " << from.id << "'s " << key << " '" << id << "' names no object; skipped\n";
  return nullptr;
}

void KitchenScene::runTouchPass(KitchenObject& o, const std::vector<std::string>& ids,
                                const std::vector<std::string>& actions, bool forced, const char* key) {
  // Ids and actions pair up by position and the shorter list sets the end: three ids with two
  // actions run two. An id that names nothing skips just its own action.
  for (size_t i = 0; i < ids.size() && i < actions.size(); ++i)
    if (KitchenObject* parent = reference(o, ids[i], key)) runAction(o, actions[i], parent, forced);
}

void KitchenScene::runTouchRotateActions(KitchenObject& o) {
  runTouchPass(o, o.record().touchRotateParentIds, o.record().touchRotateActions, false,
               "touchRotateParentIds");
}

void KitchenScene::runTouchEndActions(KitchenObject& o, bool forced) {
  runTouchPass(o, o.record().touchEndParentIds, o.record().touchEndActions, forced, "touchEndParentIds");
}

// True consumes the touch and false lets the scroll view have it, which happens only for a press
// under a closed lock. Moves and releases without focus do nothing but are still consumed.
bool KitchenScene::onSpriteTouch(SpriteAnimation& s, const engine::TouchEvent& e) {
  auto& touch = services().engine.touch();
  switch (e.phase) {
    case engine::TouchEvent::Began: {
      // While the lock is closed the touch is left to the scroll view.
      if (!touchAllowed) return false;
      // From here on the sprite gets this finger's events even when the finger leaves its picture.
      touch.setFocus(s.shared_from_this(), e.id);
      s.isFocus = true;
      s.canListenForDisabledActions = true;
      applyDisabledElements(s, false);
      if (s.body) s.body->setEnabled(false);
      s.checkIfObjPlacedInNewParent();
      s.toFront();
      if (s.id == "fireAnim") s.play();
      for (KitchenObject* f : s.attachedObjects)
        if (f->record().row.value("doComeOnFront", false)) f->toFront();
      // The drag adds the finger's travel to this start, so the sprite does not jump to the
      // finger: start x 300, touch from 310 to 350, gives 340.
      s.markX = s.x;
      s.markY = s.y;
      for (const auto& name : s.record().touchBeganActions) runAction(s, name, nullptr, false);
      break;
    }
    case engine::TouchEvent::Moved:
      if (!s.isFocus) break;
      s.setPosition(s.markX + e.x - e.xStart, s.markY + e.y - e.yStart);
      // Every move takes the sprite off its place; unless a later action marks it placed again,
      // the release treats it as falling.
      s._isPlacedOnActualPlace = false;
      runTouchRotateActions(s);
      break;
    case engine::TouchEvent::Ended:
    // A cancelled touch ends the drag like a release, or the sprite would keep its focus with its
    // body switched off.
    case engine::TouchEvent::Cancelled:
      if (!s.isFocus) break;
      keepInsideRoom(s);
      if (s.body) s.body->setEnabled(true);
      if (s.record().name == "eggAnim") s.toBack();
      touch.setFocus(nullptr, e.id);
      s.isFocus = false;
      runTouchEndActions(s, false);
      lockOnRelease(s);
      // The flame plays only while it is held; the press started it.
      if (s.id == "fireAnim") {
        s.stop();
        s.reset();
      }
      break;
  }
  return true;
}

void KitchenScene::onInteractiveImpact(InteractiveObject& o, const physics::ImpactEvent& e) {
  // Only the first impact after a press is weighed. Even one that is too weak, or with another
  // object, uses up the chance until the next press.
  if (o.isHittedToGround) return;
  const auto& r = o.record();
  // The impulse must be above the force, not equal to it: a force of 5 needs more than 5.
  if (r.collisionForce && *r.collisionForce < e.impulse && r.collisionId == e.otherId)
    runAction(o, r.collisionAction, nullptr, false);
  o.isHittedToGround = true;
}

void KitchenScene::applyDisabledElements(KitchenObject& object, bool on) {
  // A record with no such elements freezes nothing, so carrying that object leaves the others free
  // to move.
  if (object.record().disabledElements.empty()) return;
  for (KitchenObject* other : carryFreezeList_) {
    if (other == &object || !other->isVisible || !other->body) continue;
    // A first lookup creates the entry as false. The flag records that this method switched the
    // body off, so of two bodies that were on and one that was off, exactly the first two are
    // switched on again.
    bool& changed = frozen_[other];
    if (!on && other->body->enabled() && !changed) {
      changed = true;
      other->body->setEnabled(false);
    } else if (on && changed && !other->body->enabled()) {
      changed = false;
      other->body->setEnabled(true);
    }
  }
  for (const auto& d : object.record().disabledElements) {
    KitchenObject* element = registry_.getParent(d.id);
    KitchenObject* door = registry_.getParent(d.parentId);
    if (!element || !door) continue;
    // A door is open when its sprite is opened or its button is on. A door of another kind stays
    // shut, and the elements behind it are left out.
    bool open = false;
    if (auto* s = dynamic_cast<SpriteAnimation*>(door)) open = s->isOpened;
    if (auto* b = dynamic_cast<OnOffButton*>(door)) open = b->isOn();
    if (!open) continue;
    // This one id always uses setBodyActive in place of its own action; an element with an empty
    // action is skipped.
    const std::string action = d.id == "refrigeratorGlass" ? "setBodyActive" : element->action;
    if (!action.empty()) runStateAction(*element, action, on, element);
  }
}

void KitchenScene::resetTouchActions(KitchenObject& object) {
  const auto& r = object.record();
  // The forced flag is passed on to every touch-end action, which tells a replay after a return
  // from a real release.
  runTouchEndActions(object, true);
  KitchenObject* p =
      r.putBackParentId.empty() ? nullptr : reference(object, r.putBackParentId, "putBackParentId");
  // A put-back parent whose body is already on needs nothing. One with its body off gets its
  // action with true now and with false 100 ms later, a brief opening and re-close.
  if (!p || !p->body || p->body->enabled()) return;
  runStateAction(*p, p->action, true, p);
  // Every re-close is kept by the scene's tasks, so none outlives the visit.
  tasks().timer(100, [this, p] { runStateAction(*p, p->action, false, p); });
}

// The world stops before the objects are cleaned, so no contact reaches a handler halfway through.
void KitchenScene::stopContent() {
  if (world_) world_->stop();
  if (frameListener_) tasks().removeFrameListener(frameListener_);
  // Zero stands for no listener, so a second call does not remove it twice.
  frameListener_ = 0;
  for (auto& o : cleanList_) o->clean();
}

}  // namespace app
