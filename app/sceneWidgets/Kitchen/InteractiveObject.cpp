/*
 * Builds a kitchen object from its record and lets it be dragged, broken, thrown away, zoomed and
 * drawn on. touch moves it and reports press, move and end through onEvent, leaving it to the
 * listener to decide where the object belongs. Breaking it and throwing it away start the same
 * timer, which later restores its place, its pictures and whatever was put on it. Tilt, throw and
 * fade-in share one transition handle, and each cancels the one before it.
 */
#include "app/sceneWidgets/Kitchen/InteractiveObject.hpp"

#include <iostream>

#include "app/sceneWidgets/Kitchen/KitchenScenePaths.hpp"
#include "app/sceneWidgets/Kitchen/PaintPapersModule.hpp"
#include "app/sceneWidgets/Kitchen/SpriteAnimation.hpp"
#include "engine/display/Image.hpp"
#include "engine/input/Touch.hpp"

namespace app::kitchen {

InteractiveObject::InteractiveObject(engine::Runtime& rt, KitchenRecord r) : KitchenObject(rt, std::move(r)) {
  const auto& row = record().row;
  // The size must be set before any picture is made, because picture falls back to it when a width
  // or height is missing.
  width_ = row.value("width", kDefaultSize);
  height_ = row.value("height", kDefaultSize);
  initX = record().x.value_or(0);
  initY = record().y.value_or(0);
  initRotation = row.value("rotation", 0.0f);
  rotation = initRotation;
  finalRotation = row.value("finalRotation", kDefaultFinalRotation);
  alpha = row.value("alpha", 1.0f);
  _placedOnPanBurner = row.value("placedOnPanBurner", false);
  _placedOnKattleBurner = row.value("placedOnKattleBurner", false);

  if ((potBack_ = picture("potBackImage", "potBackWidth", "potBackHeight", "_potBack")))
    potBack_->setPosition(0, row.value("potBackY", 0.0f));
  if ((soup_ = picture("soupImage", "soupWidth", "soupHeight", "_soup"))) {
    soup_->setPosition(row.value("soupX", 0.0f), row.value("soupY", 0.0f));
    soup_->isVisible = false;
  }
  image_ = engine::make<engine::Image>(this, picturePath(record().name), width_, height_);
  image_->id = id + "_image";
  if ((broken_ = picture("brokenImage", "brokenWidth", "brokenHeight", "_broken")))
    broken_->isVisible = false;
  if ((zoom_ = picture("zoomImage", "zoomImageWidth", "zoomImageHeight", "_zoom"))) zoom_->isVisible = false;
  // The drawing starts at alpha 0 instead of hidden, so that startDrawing can fade it in.
  if ((drawing_ = picture("drawingImage", "drawingImageWidth", "drawingImageHeight", "_drawing")))
    drawing_->alpha = 0;
  addTouchListener([this](const engine::TouchEvent& e) { return touch(e); });
}

bool InteractiveObject::touch(const engine::TouchEvent& e) {
  if (isTouchEnabled && !isTouchEnabled()) return false;
  if (!enabled) return false;
  switch (e.phase) {
    case engine::TouchEvent::Began:
      if (touchInput) touchInput->setFocus(shared_from_this(), e.id);
      isFocus = true;
      checkIfObjPlacedInNewParent();
      // The mark is taken after the call above, so a change of position made there is already part
      // of the drag's start.
      markX = x;
      markY = y;
      pickUp();
      // Lifting the object frees the paper spot it lay on. With no spot, or one of another class,
      // the cast gives null and the link is just dropped.
      if (auto* spot = dynamic_cast<PaintPapersModule*>(_occupiedPlacedObj)) spot->setUnFilled();
      _occupiedPlacedObj = nullptr;
      if (onEvent) onEvent({kPress, this});
      break;
    case engine::TouchEvent::Moved:
      // Without a press accepted by this object, a move or an end is consumed but changes nothing.
      if (!isFocus) break;
      // Each position is worked out from the press, not from the last move: marked at 100, pressed
      // at 40 and now touched at 55, x becomes 115. A handler may therefore snap the object aside
      // during a drag without shifting the next move.
      setPosition(markX + e.x - e.xStart, markY + e.y - e.yStart);
      _isPlacedOnActualPlace = false;
      if (onEvent) onEvent({kMoved, this});
      break;
    case engine::TouchEvent::Ended:
    case engine::TouchEvent::Cancelled:
      if (!isFocus) break;
      if (touchInput) touchInput->setFocus(nullptr, e.id);
      isFocus = false;
      if (onEvent) onEvent({kEnded, this});
      break;
  }
  return true;
}

// Gives null when the record's name is missing, empty or not a string. The optional pictures may
// therefore be null, and each use has to test them first.
std::shared_ptr<engine::Image> InteractiveObject::picture(const std::string& nameKey, const char* widthKey,
                                                          const char* heightKey, const char* suffix) {
  const auto& row = record().row;
  auto it = row.find(nameKey);
  if (it == row.end() || !it->is_string() || it->get<std::string>().empty()) return nullptr;
  auto pic = engine::make<engine::Image>(this, picturePath(it->get<std::string>()),
                                         row.value(widthKey, width_), row.value(heightKey, height_));
  pic->id = id + suffix;
  return pic;
}

void InteractiveObject::showSoupImage() {
  if (soup_) soup_->isVisible = true;
}

void InteractiveObject::putBack() {
  toBack();
  xScale = yScale = 1;
  rotation = initRotation;
  setPosition(initX, initY);
  _isPlacedOnActualPlace = true;
}

void InteractiveObject::cancelTransition() {
  if (trans_) trans_->cancel();
  trans_ = nullptr;
}

void InteractiveObject::pickUp() {
  cancelTransition();
  engine::TransitionParams p;
  // The target is absolute, so a second pick-up does not add to the tilt: with an initial rotation
  // of 10 and a final one of 20 it ends at 30 each time.
  p.rotation = initRotation + finalRotation;
  p.xScale = p.yScale = 1;
  p.time = kTiltMs;
  p.easing = engine::easing::linear;
  trans_ = tasks().to(std::static_pointer_cast<engine::DisplayObject>(shared_from_this()), p);
}

void InteractiveObject::putIntoDustbin() {
  cancelTransition();
  toBack();
  engine::TransitionParams p;
  p.rotation = initRotation;
  p.x = kDustbinX;
  p.y = kDustbinY;
  p.xScale = p.yScale = 0.001f;
  p.time = kTiltMs;
  p.easing = engine::easing::linear;
  trans_ = tasks().to(std::static_pointer_cast<engine::DisplayObject>(shared_from_this()), p);
  // The throw is temporary: the timer's putBack undoes the scale, rotation and position that this
  // transition changes.
  startPutBackTimer();
  for (KitchenObject* o : attachedObjects)
    if (auto* s = dynamic_cast<SpriteAnimation*>(o)) s->putIntoDustbin();
}

// The broken picture's visibility is itself the state, so whatever hides that picture also mends
// the object.
bool InteractiveObject::isBroken() const {
  return broken_ && broken_->isVisible;
}

void InteractiveObject::broken() {
  if (!broken_) {
    std::cerr << "Broken image not found for " << id << "\n";
    return;
  }
  // The object ignores touches from here until the timer enables it again.
  enabled = false;
  image_->isVisible = false;
  broken_->isVisible = true;
  startPutBackTimer();
}

void InteractiveObject::startPutBackTimer() {
  // A pending return is replaced, so the full wait counts from the latest cause.
  cancelTimer();
  timer_ = tasks().timer(kPutBackMs, [this] {
    // Cleared first because this timer has fired; clearing it at the end would lose a timer
    // started from onReturned.
    timer_ = nullptr;
    isPuttedIntoDusbin = false;
    enabled = true;
    if (broken_) broken_->isVisible = false;
    // The body goes off before the object is moved home, so physics does not carry it away from
    // there.
    if (body) body->setEnabled(false);
    putBack();
    makeItNormal();
    putAttachedChildBack();
    if (onReturned) onReturned();
  });
}

void InteractiveObject::putAttachedChildBack() {
  KitchenObject* child = _addedChild;
  _addedChild = nullptr;
  _isFilled = false;
  if (!child) return;
  // With the mark and the link gone, a later makePlateFree for this child does nothing.
  child->_isPlacedOnPlate = false;
  child->_newParent = nullptr;
  child->putBack();
  for (KitchenObject* f : child->attachedObjects) f->toBack();
}

void InteractiveObject::cancelTimer() {
  if (timer_) timer_->cancel();
  timer_ = nullptr;
}

void InteractiveObject::makeItNormal() {
  cancelTransition();
  toBack();
  image_->isVisible = true;
  image_->alpha = 0;
  if (broken_) broken_->isVisible = false;
  engine::TransitionParams p;
  p.alpha = 1;
  p.time = kTiltMs;
  p.easing = engine::easing::linear;
  trans_ = tasks().to(image_, p);
  for (KitchenObject* o : attachedObjects)
    if (auto* s = dynamic_cast<SpriteAnimation*>(o)) s->reset();
  if (record().doIgnoreParentVisibility) return;
  // A missing callback counts as a parent that is on. For a record with doInverseParentVisibility,
  // a parent that is on leaves the object hidden.
  const bool parentOn = getParentVisibility ? getParentVisibility() : true;
  setVisible(record().doInverseParentVisibility ? !parentOn : parentOn);
}

void InteractiveObject::playZoomedImage() {
  if (!zoom_) return;
  image_->isVisible = false;
  zoom_->isVisible = true;
  if (drawing_) drawing_->xScale = drawing_->yScale = kZoomedDrawingScale;
  _isPlacedOnNew = false;
}

void InteractiveObject::playHideZoomedImage() {
  // An object set down by placeOnNewPosition stays zoomed; the next playZoomedImage clears that
  // mark, and hiding works again.
  if (_isPlacedOnNew || !zoom_) return;
  image_->isVisible = true;
  zoom_->isVisible = false;
  if (drawing_) drawing_->xScale = drawing_->yScale = 1;
}

void InteractiveObject::startDrawing() {
  if (!drawing_) return;
  // A fade already under way is replaced, never left running beside the new one.
  if (drawingTrans_) drawingTrans_->cancel();
  engine::TransitionParams p;
  p.alpha = 1;
  p.time = kDrawingMs;
  drawingTrans_ = tasks().to(drawing_, p);
}

void InteractiveObject::placeOnNewPosition(float px, float py, KitchenObject* spot) {
  _isPlacedOnNew = true;
  // The spot is only remembered here, so that the next press can mark it unfilled.
  _occupiedPlacedObj = spot;
  setPosition(px, py);
}

void InteractiveObject::clean() {
  // The timer's callback holds a plain this and must not fire once the object is gone. The
  // drawing's fade has a handle of its own and needs its own cancel.
  cancelTransition();
  cancelTimer();
  if (drawingTrans_) drawingTrans_->cancel();
  KitchenObject::clean();
}

}  // namespace app::kitchen
