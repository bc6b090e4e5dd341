/*
 * Moves and scales one toy on request, leaving the choice of when and where to its caller. Growing
 * in and gliding are separate transitions, each with its own handle, so a new request of one kind
 * cancels the earlier one of that kind. Both need the object to be owned by a shared_ptr, which
 * init provides.
 */
#include "app/sceneWidgets/ToysRoom/GoodsObject.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"
#include "engine/core/Handles.hpp"

namespace app {

std::shared_ptr<GoodsObject> GoodsObject::init(const WidgetContext& context, GoodsObjectDef def) {
  return std::shared_ptr<GoodsObject>(new GoodsObject(context, std::move(def)));
}

GoodsObject::GoodsObject(const WidgetContext& context, GoodsObjectDef def) : WidgetGroup(context.runtime) {
  picture_ = engine::make<engine::Image>(this, def.imagePath, def.imageWidth, def.imageHeight);
  alpha = 0;
  xScale = 0.01f;
  yScale = 0.01f;
}

// Takes effect at once, without a transition; a later glide brings the scale from 1.3 back to 1.
void GoodsObject::setFocused() {
  xScale = kFocusedScale;
  yScale = kFocusedScale;
}

void GoodsObject::setCurrentPosition(float contentX, float contentY) {
  engine::Point at{contentX, contentY};
  // x and y are relative to the parent, so a content point has to be converted first. Without a
  // parent the point is used unchanged.
  if (engine::Group* p = parent()) at = p->contentToLocal(contentX, contentY);
  setPosition(at.x, at.y);
}

void GoodsObject::show(engine::Ms delay, std::function<void()> done) {
  // Set before the delay has passed, so a waiting toy is already drawn, but at scale 0.01 a
  // picture 100 wide covers just 1 unit.
  alpha = 1;
  engine::cancelAndReset(show_);
  show_ = tasks().to(shared_from_this(), {.xScale = 1,
                                          .yScale = 1,
                                          .time = kGrowTime,
                                          .delay = delay,
                                          .easing = engine::easing::inOutBack,
                                          .onComplete = [done = std::move(done)](engine::DisplayObject&) {
                                            if (done) done();
                                          }});
}

// Shared by both moves, which differ only in time. The target is in the parent's coordinates,
// unlike the content point that setCurrentPosition takes. An empty done is allowed.
void GoodsObject::glide(float px, float py, engine::Ms time, std::function<void()> done) {
  engine::cancelAndReset(move_);
  move_ = tasks().to(shared_from_this(), {.x = px,
                                          .y = py,
                                          .xScale = 1,
                                          .yScale = 1,
                                          .time = time,
                                          .easing = engine::easing::linear,
                                          .onComplete = [done = std::move(done)](engine::DisplayObject&) {
                                            if (done) done();
                                          }});
}

void GoodsObject::moveBack(float px, float py, std::function<void()> done) {
  glide(px, py, kBackTime, std::move(done));
}

void GoodsObject::moveToCorrect(float px, float py, std::function<void()> done) {
  glide(px, py, kCorrectTime, std::move(done));
}

// show restores alpha but not isVisible, so calling it does not bring back a toy hidden here.
void GoodsObject::doHide() {
  alpha = 0;
  isVisible = false;
}

// The base stop runs first, then both handles are dropped so that a later show or glide holds no
// old transition.
void GoodsObject::stop() {
  WidgetGroup::stop();
  show_.reset();
  move_.reset();
}

}  // namespace app
