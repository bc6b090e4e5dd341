/*
 * Animates and handles touches for a learning card, and builds the group of counting pictures that
 * appear one after another. A card's hops and fades share one transition handle, while its flight,
 * spin and pulse have their own, so those can overlap. Touch runs from addTouch through onTouch to
 * a report to the listener; a draggable card is judged by check_Pos on release. Callbacks hold a
 * bare this, so stop must cancel what is still running. The counting group times its members'
 * fades from a single call and allows touches once its closing timer fires.
 */
#include "app/sceneWidgets/Learning/LearningObject.hpp"

#include <cmath>

#include "app/Geometry.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"
#include "engine/core/Handles.hpp"
#include "engine/input/Touch.hpp"

namespace app {

namespace {

// Three or more values are read as red, green, blue and optional alpha; one or two give an opaque
// grey from the first, so {0.5} is mid grey. An empty list gives black.
engine::Color colorOf(const std::vector<float>& c) {
  if (c.size() >= 3) return {c[0], c[1], c[2], c.size() >= 4 ? c[3] : 1.0f};
  if (c.size() >= 1) return {c[0], c[0], c[0], 1};
  return {0, 0, 0, 1};
}

// A picture's own size; a missing one is drawn as the engine's placeholder of this size.
std::pair<float, float> naturalSize(const WidgetContext& ctx, const std::string& path) {
  if (ctx.engine)
    if (auto size = engine::imageFileSize(ctx.engine->files(), path))
      return {static_cast<float>(size->first), static_cast<float>(size->second)};
  return {100, 100};
}

}  // namespace

std::shared_ptr<LearningObject> LearningObject::init(const WidgetContext& context, LearningObjectDef def) {
  return std::shared_ptr<LearningObject>(new LearningObject(context, std::move(def)));
}

LearningObject::LearningObject(const WidgetContext& context, LearningObjectDef def)
    : WidgetGroup(context.runtime), ctx_(context), listener_(std::move(def.listener)) {
  if (def.textPrms) {
    const auto& t = *def.textPrms;
    // The measuring text stays in the card, invisible: the shown box is sized from it.
    measure_ = engine::make<engine::Text>(this, context.fonts, t.text, kFont, t.fontSize);
    measure_->alpha = 0;
    float box = measure_->measured().width + kTextBoxMargin + (t.text == "j" ? kNarrowLetterExtra : 0);
    text_ = engine::make<engine::Text>(this, context.fonts, t.text, kFont, t.fontSize, box);
    text_->align = engine::TextAlign::Center;
    text_->setFillColor(colorOf(t.color));
    // The text's line box is far taller than its letters: two large characters set one above the
    // other overlap in it. A touch counts on the letters' own band, so a finger on the upper
    // character never picks up the lower one.
    const float band = t.fontSize * kTouchBand;
    // The band is captured by value because t refers into def, which is gone once the constructor
    // returns.
    hitFilter = [band](float, float gy) { return std::abs(gy) <= band; };
  }
  if (def.imagePrms) {
    const auto& p = *def.imagePrms;
    auto [w, h] = naturalSize(context, p.path);
    picture_ = engine::make<engine::Image>(this, p.path, w * p.scale, h * p.scale);
    if (p.color) picture_->tint = *p.color;
  }
}

void LearningObject::playSfx(const char* key) {
  if (ctx_.sounds) ctx_.sounds->playSFX(key);
}

void LearningObject::report(LearningObjectEvent e) {
  if (listener_) listener_(e);
}

void LearningObject::hop(int which, std::function<void()> then) {
  // Hops 0 and 2 go up, 1 and 3 come down; the second pair starts after a pause.
  engine::TransitionParams p;
  // Targets are computed from the saved startY, not from the current y, so four hops from 300 go
  // to 300 - kHopHeight, 300, 300 - kHopHeight and 300, without drift.
  p.y = which % 2 == 0 ? startY - kHopHeight : startY;
  p.time = kHopMs;
  p.delay = which == 2 ? kHopPauseMs : 0;
  p.onComplete = [this, which, then = std::move(then)](engine::DisplayObject&) mutable {
    // The finished handle is dropped before the next hop stores its own in the same field. The
    // continuation is moved along the chain and runs after the fourth hop.
    trans.reset();
    if (which == 3) {
      if (then) then();
      return;
    }
    hop(which + 1, std::move(then));
  };
  trans = tasks().to(self(), p);
}

void LearningObject::breakAndMoveOut(std::function<void()> onGone, std::function<void()> onBounced) {
  startX = x;
  // The hops measure from startY, so it has to be saved before the first one starts.
  startY = y;
  engine::cancelAndReset(trans);
  hop(0, [this, onGone = std::move(onGone), onBounced = std::move(onBounced)]() mutable {
    // The flight is scheduled before onBounced runs, so a callback that stops the card cancels the
    // flight as well.
    startExplode(std::move(onGone));
    if (onBounced) onBounced();
  });
}

void LearningObject::startExplode(std::function<void()> onGone) {
  const Geometry& g = ctx_.geometry;
  Utility& u = ctx_.utility;
  const int W = static_cast<int>(g._W), H = static_cast<int>(g._H);
  float tx = 0, ty = 0;
  // The target lies 200 to 400 units beyond one randomly chosen edge, and anywhere along it with
  // 200 to spare at both ends. With W 1024, the right side gives an x from 1224 to 1424.
  switch (u.randomInt(1, 4)) {
    case 1:  // left
      tx = u.randomInt(-400, -200), ty = u.randomInt(-200, H + 200);
      break;
    case 2:  // top
      tx = u.randomInt(-200, W + 200), ty = u.randomInt(-400, -200);
      break;
    case 3:  // right
      tx = u.randomInt(W + 200, W + 400), ty = u.randomInt(-200, H + 200);
      break;
    default:  // bottom
      tx = u.randomInt(-200, W + 200), ty = u.randomInt(H + 200, H + 400);
      break;
  }
  engine::cancelAndReset(expTrans);
  engine::TransitionParams p;
  p.x = tx;
  p.y = ty;
  p.delay = kFlightDelayMs;
  p.time = kFlightMs;
  p.easing = engine::easing::inOutQuad;
  // The spin is tied to the flight's start, so the card stays upright during kFlightDelayMs.
  p.onStart = [this](engine::DisplayObject&) { rotateContinuosly(); };
  p.onComplete = [this, onGone = std::move(onGone)](engine::DisplayObject&) {
    expTrans.reset();
    // The spin restarts itself without end, so it has to be stopped here, before onGone may reuse
    // or remove the card.
    stopRotation();
    if (onGone) onGone();
  };
  expTrans = tasks().to(self(), p);
}

void LearningObject::rotateContinuosly() {
  engine::cancelAndReset(trans2);
  // The target is accumulated rather than read from rotation, so each step adds a full kSpinStep.
  // It survives stopRotation; fadeIn sets it back.
  spinTarget_ += kSpinStep;
  engine::TransitionParams p;
  p.rotation = spinTarget_;
  p.time = kSpinStepMs;
  p.easing = engine::easing::inOutQuad;
  p.onComplete = [this](engine::DisplayObject&) { rotateContinuosly(); };
  trans2 = tasks().to(self(), p);
}

void LearningObject::stopRotation() {
  engine::cancelAndReset(trans2);
}

void LearningObject::fadeIn(float px, float py, std::function<void()> onDone) {
  engine::cancelAndReset(trans);
  setPosition(px, py);
  // The start values are set before the transition is made. Clearing rotation and spinTarget_ also
  // undoes what an earlier flight left behind, so a card can be shown again.
  alpha = 0;
  rotation = 0;
  spinTarget_ = 1;
  engine::TransitionParams p;
  p.alpha = 1;
  p.delay = kFadeDelayMs;
  p.time = kFadeMs;
  p.onComplete = [this, onDone = std::move(onDone)](engine::DisplayObject&) {
    trans.reset();
    if (onDone) onDone();
  };
  trans = tasks().to(self(), p);
}

void LearningObject::fadeOut(engine::Ms delay, std::function<void()> onDone) {
  engine::cancelAndReset(trans);
  engine::TransitionParams p;
  p.alpha = 0;
  p.delay = delay;
  p.time = kFadeMs;
  p.onComplete = [this, onDone = std::move(onDone)](engine::DisplayObject&) {
    trans.reset();
    if (onDone) onDone();
  };
  trans = tasks().to(self(), p);
}

void LearningObject::scaleUpDown(std::function<void()> onDone) {
  // A call during a running pulse is dropped along with its onDone, so callers cannot count on
  // that callback. A full pulse takes 280 + 60 + 180 = 520 ms.
  if (isScaleInProcess) return;
  isScaleInProcess = true;
  engine::TransitionParams up;
  up.xScale = up.yScale = 1.1f;
  up.time = 280;
  up.onComplete = [this, onDone = std::move(onDone)](engine::DisplayObject&) {
    engine::TransitionParams down;
    down.xScale = down.yScale = 1;
    down.delay = 60;
    down.time = 180;
    down.onComplete = [this, onDone](engine::DisplayObject&) {
      scaleTrans.reset();
      isScaleInProcess = false;
      if (onDone) onDone();
    };
    scaleTrans = tasks().to(self(), down);
  };
  scaleTrans = tasks().to(self(), up);
}

void LearningObject::onInitPos() {
  engine::TransitionParams p;
  p.x = initalX;
  p.y = initalY;
  p.time = kReturnMs;
  // Not kept: the return runs to its end even when the card is stopped.
  runtime().to(self(), p);
}

void LearningObject::onMove(float px, float py) {
  setPosition(px, py);
}

bool LearningObject::check_Pos() {
  // Both axes must be strictly within the window; a card exactly kDropWindow away on one of them
  // is sent back.
  if (std::abs(x - finalX) < kDropWindow && std::abs(y - finalY) < kDropWindow) {
    engine::TransitionParams p;
    p.x = finalX;
    p.y = finalY;
    p.time = kSnapMs;
    runtime().to(self(), p);
    // A placed card can no longer be dragged, though it still takes touches and reports releases
    // with isPlaced set.
    dragTouch = false;
    isPlaced = true;
    playSfx("correct");
    LearningObjectEvent e;
    e.phase = kReleased;
    e.matched = true;
    report(e);
    return true;
  }
  playSfx("wrong");
  onInitPos();
  LearningObjectEvent e;
  e.phase = kReleased;
  report(e);
  return false;
}

void LearningObject::addTouch() {
  if (touchAdded) return;
  touchAdded = true;
  // Each registration remembers its own number. The first add gets 1, a removal moves the counter
  // to 2 and the next add to 3, so listener 1 declines every touch and only listener 3 answers.
  const uint64_t generation = ++touchGeneration_;
  addTouchListener([this, generation](const engine::TouchEvent& e) {
    if (generation != touchGeneration_) return false;
    return onTouch(e);
  });
}

void LearningObject::removeTouch() {
  if (!touchAdded) return;
  touchAdded = false;
  ++touchGeneration_;  // the engine keeps listeners: the old one stops answering
  // A card removed in mid-touch must give the focus back, or later events would still be directed
  // to it.
  if (focused) {
    focused = false;
    ctx_.touch.setFocus(nullptr);
  }
}

bool LearningObject::onTouch(const engine::TouchEvent& e) {
  if (!touchEnabled) return false;  // passes to whatever lies below
  switch (e.phase) {
    case engine::TouchEvent::Began: {
      focused = true;
      toFront();
      // With the focus held, moves and the release reach this card even when the finger has left
      // it.
      ctx_.touch.setFocus(self(), e.id);
      if (dragTouch) onMove(e.x, e.y);
      LearningObjectEvent ev;
      ev.phase = kBegan;
      ev.target = this;
      report(ev);
      break;
    }
    case engine::TouchEvent::Moved:
      // A move that did not begin on this card is consumed but does not shift it.
      if (focused && dragTouch) onMove(e.x, e.y);
      break;
    case engine::TouchEvent::Ended:
    case engine::TouchEvent::Cancelled: {
      if (!focused) break;
      // The state is cleared before anything is reported, so a listener that calls removeTouch
      // does not release the focus a second time.
      focused = false;
      ctx_.touch.setFocus(nullptr, e.id);
      // A cancelled touch is judged like a release, so a dragged card either snaps in or returns
      // and is not left where the touch broke off.
      if (dragTouch) {
        check_Pos();
      } else {
        LearningObjectEvent ev;
        ev.phase = kReleased;
        ev.isPlaced = isPlaced;
        ev.target = this;
        report(ev);
      }
      break;
    }
  }
  return true;
}

void LearningObject::stop() {
  engine::cancelAndReset(trans);
  engine::cancelAndReset(expTrans);
  engine::cancelAndReset(trans2);
  engine::cancelAndReset(scaleTrans);
  // A cancelled pulse does not reach the code that clears this flag; left set, it would block
  // every later scaleUpDown.
  isScaleInProcess = false;
  WidgetGroup::stop();
}

// --- counting objects ---

CountingObject::CountingObject(const WidgetContext& context) : WidgetGroup(context.runtime) {}

CountingObjects::CountingObjects(const WidgetContext& context)
    : WidgetGroup(context.runtime), ctx_(context) {}

std::shared_ptr<CountingObject> CountingObject::make(const WidgetContext& context, const std::string& path,
                                                     float startScale, std::string soundId) {
  std::shared_ptr<CountingObject> o(new CountingObject(context));
  o->startScale = startScale;
  o->soundId = std::move(soundId);
  auto [w, h] = naturalSize(context, path);
  o->picture_ = engine::make<engine::Image>(o.get(), path, w, h);
  o->alpha = 0;
  // The picture starts transparent and 0.4 below its final scale, so with startScale 1 fadeIn
  // grows it from 0.6 to 1.
  o->xScale = o->yScale = startScale - 0.4f;
  return o;
}

void CountingObject::fadeIn(engine::Ms delay, std::function<void()> onDone) {
  if (trans_) trans_->cancel();
  engine::TransitionParams p;
  p.alpha = 1;
  p.xScale = p.yScale = startScale;
  p.delay = delay;
  p.time = CountingObjects::kFadeMs;
  p.onComplete = [this, onDone = std::move(onDone)](engine::DisplayObject&) {
    trans_.reset();
    if (onDone) onDone();
  };
  trans_ = tasks().to(std::static_pointer_cast<CountingObject>(shared_from_this()), p);
}

void CountingObject::scaleUpDown(std::function<void()> onDone) {
  if (isScaleInProcess) return;
  isScaleInProcess = true;
  // The shared pointer is captured by the first half of the pulse, which needs it to start the
  // second half on the same object.
  auto self = std::static_pointer_cast<CountingObject>(shared_from_this());
  engine::TransitionParams up;
  // The pulse is relative to the object's own scale: 0.5 goes to 0.6 and back to 0.5.
  up.xScale = up.yScale = startScale + 0.1f;
  up.time = 280;
  up.onComplete = [this, self, onDone = std::move(onDone)](engine::DisplayObject&) {
    engine::TransitionParams down;
    down.xScale = down.yScale = startScale;
    down.delay = 60;
    down.time = 180;
    down.onComplete = [this, onDone](engine::DisplayObject&) {
      scaleTrans_.reset();
      isScaleInProcess = false;
      if (onDone) onDone();
    };
    scaleTrans_ = tasks().to(self, down);
  };
  scaleTrans_ = tasks().to(self, up);
}

void CountingObject::stop() {
  if (trans_) trans_->cancel();
  if (scaleTrans_) scaleTrans_->cancel();
  trans_.reset();
  scaleTrans_.reset();
  isScaleInProcess = false;
  WidgetGroup::stop();
}

std::shared_ptr<CountingObjects> CountingObjects::get123Objects(const WidgetContext& context,
                                                                const CountingPrms& prms) {
  std::shared_ptr<CountingObjects> g(new CountingObjects(context));
  g->id = "counting";
  // The positions decide how many objects there are. One without a matching sound gets an empty id
  // and stays silent, and surplus sounds are ignored.
  for (size_t i = 0; i < prms.positions.size(); ++i) {
    auto o = CountingObject::make(context, prms.path, prms.scale,
                                  i < prms.countingSounds.size() ? prms.countingSounds[i] : "");
    o->id = "count_" + std::to_string(i + 1);
    o->setPosition(prms.positions[i].x, prms.positions[i].y);
    g->insert(o);
    g->objects_.push_back(o);
  }
  return g;
}

// The position arguments are unused because the members already carry their own places.
void CountingObjects::fadeIn(float, float, std::function<void()> onDone) {
  alpha = 1;
  isVisible = true;
  // Every start is counted from the call, so the sequence keeps its times on any frame rate.
  for (size_t k = 0; k < objects_.size(); ++k) {
    auto& o = objects_[k];
    // Object 0 starts at kFirstMs and object 2 two fades and two gaps later. Each word is played
    // when its picture has finished fading in, not when it starts.
    o->fadeIn(kFirstMs + static_cast<engine::Ms>(k) * (kFadeMs + kGapMs), [this, o] {
      if (ctx_.sounds && !o->soundId.empty()) ctx_.sounds->playWord(o->soundId);
    });
  }
  const engine::Ms n = static_cast<engine::Ms>(objects_.size());
  // An empty group has nothing to wait for, so last is 0 and onDone still comes, after kClosingMs
  // alone.
  const engine::Ms last = n == 0 ? 0 : kFirstMs * n + kFadeMs;
  if (closing_) closing_->cancel();
  closing_ = tasks().timer(last + kClosingMs, [this, onDone = std::move(onDone)] {
    // Touches are allowed before onDone runs, so the callback already finds the group open to
    // them.
    touchAllowed_ = true;
    if (onDone) onDone();
  });
}

void CountingObjects::scaleUpDown(std::function<void()> onDone) {
  // All members pulse together and only the last one carries onDone, so it fires once; an empty
  // group does not call it.
  for (size_t k = 0; k < objects_.size(); ++k)
    objects_[k]->scaleUpDown(k + 1 == objects_.size() ? onDone : std::function<void()>{});
}

void CountingObjects::stop() {
  // Cancelling the closing timer also means that touches are not allowed and onDone is not called
  // after a stop.
  if (closing_) closing_->cancel();
  closing_.reset();
  for (auto& o : objects_) o->stop();
  WidgetGroup::stop();
}

}  // namespace app
