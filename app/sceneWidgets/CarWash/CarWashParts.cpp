/*
 * Animates the barriers, the van and the three washing tools. The van owns the soap bubbles and
 * water drops and tests them against a tool's position on each move; the tools share one touch
 * routine that handles focus, looped sound and release. A released tool asks whether its job is
 * done, then either leaves and reports the next phase or returns to rest. The van's surface must
 * exist before any tool can affect it, so the drive-in comes first. Rain, fan and waves run in
 * task sets of their own, so they can be cancelled without stopping the tool's movement.
 */
#include "app/sceneWidgets/CarWash/CarWashParts.hpp"

#include <cmath>

#include "app/Geometry.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/input/Touch.hpp"

namespace app {

namespace {
const std::string kDir = "assets/car_wash_activity/";
using engine::easing::inQuad;
using engine::easing::outBack;
using engine::easing::outCubic;
using engine::easing::outQuad;

std::shared_ptr<engine::Image> picture(engine::Group* parent, const std::string& file, float w, float h,
                                       float x = 0, float y = 0) {
  auto im = engine::make<engine::Image>(parent, kDir + file, w, h);
  im->setPosition(x, y);
  return im;
}
// Adapts a plain callback to the signature onComplete needs. An empty callback is allowed and does
// nothing.
std::function<void(engine::DisplayObject&)> then(std::function<void()> fn) {
  return [fn = std::move(fn)](engine::DisplayObject&) {
    if (fn) fn();
  };
}
}  // namespace

// ---- barrier ----

std::shared_ptr<WashBarrier> WashBarrier::init(const WidgetContext& context) {
  return std::shared_ptr<WashBarrier>(new WashBarrier(context));
}

WashBarrier::WashBarrier(const WidgetContext& context) : WidgetGroup(context.runtime) {
  arm_ = picture(this, "barrier_1.png", 170, 30, -3, -55);
  // The anchor is the middle of the right end, so the arm swings about that end and not about its
  // centre.
  arm_->setAnchor(1, 0.5f);
  picture(this, "piller.png", 75, 200);
  picture(this, "red_light.png", 35, 35, 0, -55);
  // Drawn at the same place and size as the red light, so showing it covers the red one and hiding
  // it brings red back.
  green_ = picture(this, "green_light.png", 35, 35, 0, -55);
  green_->isVisible = false;
}

// The angle is a target, not a step: 90 is open, 0 is closed, and closing retraces the opening.
void WashBarrier::turn(float to, std::function<void()> done) {
  tasks().to(arm_, {.rotation = to, .time = 1500, .onComplete = then(std::move(done))});
}
void WashBarrier::openBarrier(std::function<void()> done) {
  turn(90, std::move(done));
}
void WashBarrier::closeBarrier(std::function<void()> done) {
  turn(0, std::move(done));
}

// ---- van ----

std::shared_ptr<Van> Van::init(const WidgetContext& context, CarWashCallbacks cb) {
  return std::shared_ptr<Van>(new Van(context, std::move(cb)));
}

Van::Van(const WidgetContext& context, CarWashCallbacks cb)
    : WidgetGroup(context.runtime), context_(context), cb_(std::move(cb)) {
  picture(this, "van_clean.png", 638, 300);
  // An invisible marker: hideSurfBubbles places it in the van's frame and compares bubbles with
  // its screen position. dry_ serves hideWaterDrop the same way.
  rinse_ = engine::make<engine::Rect>(this, 180.0f, 100.0f);
  rinse_->isVisible = false;
  for (float x : {-218.5f, 205.0f}) tyres_.push_back(picture(this, "wheel.png", 70, 70, x, 128));
  // Lies over the clean van and the wheels until spawnSurfBubbles hides it.
  mud_ = picture(this, "mud.png", 635, 300);
  dry_ = engine::make<engine::Rect>(this, 100.0f, 60.0f);
  dry_->isVisible = false;
  Utility& u = context.utility;
  // Each row is x from, x to, y from, y to, relative to the van's centre. The first star falls at
  // x 260 to 280 and y 90 to 100. spots_ and starSizes_ share the star's index.
  static constexpr int kRanges[kStars][4] = {
      {260, 280, 90, 100},  {229, 240, -100, -90},  {150, 180, -40, -30}, {110, 140, 65, 75},
      {-280, -240, 65, 80}, {-210, -180, -70, -50}, {-150, -120, 10, 30}, {-120, -90, 90, 100},
      {-40, -20, -80, -70}, {20, 40, 60, 70}};
  for (auto& r : kRanges) {
    spots_.push_back({u.randomInt(r[0], r[1]), u.randomInt(r[2], r[3])});
    starSizes_.push_back(u.randomInt(30, 70));
  }
}

void Van::report(const char* phase) {
  if (cb_.callBack) cb_.callBack(PhaseEvent{phase, this});
}

void Van::rotateVanTyre(engine::Ms time, engine::Ms delay, engine::Easing easing, float rotation) {
  for (auto& t : tyres_)
    tasks().to(t, {.rotation = rotation, .time = time, .delay = delay, .easing = easing});
}

// Builds the surface with its drops and bubbles, then drives in. It appends to both lists, so it
// is meant to run once per van.
void Van::moveVanOnScreen() {
  Utility& u = context_.utility;
  // Random positions are counted from the top left corner, and half the size moves them to the
  // van's centred frame: x from 90 to 578 becomes -229 to 259.
  const float W = 638, H = 313;
  surface_ = engine::make<engine::Group>(this);
  for (int i = 0; i < kDrops; ++i) {
    auto p = picture(surface_.get(), "bubble_" + std::to_string(u.randomInt(1, 2)) + ".png", 20, 20,
                     static_cast<float>(u.randomInt(90, 578)) - W / 2,
                     static_cast<float>(u.randomInt(20, 270)) - H / 2);
    p->alpha = 0;
    drops_.push_back({.picture = p});
  }
  for (int i = 0; i < kBubbles; ++i) {
    auto p = picture(surface_.get(), "soap_" + std::to_string(u.randomInt(1, 3)) + ".png", 25, 25,
                     static_cast<float>(u.randomInt(30, 618)) - W / 2,
                     static_cast<float>(u.randomInt(0, 300)) - H / 2);
    // Visibility doubles as the "soaped" mark that isSurfBubblesActivated and the controller read,
    // so a bubble must start invisible and not merely transparent.
    p->isVisible = false;
    p->alpha = 0;
    p->xScale = p->yScale = 0.01f;
    bubbles_.push_back({.picture = p, .maxCount = u.randomInt(12, 30)});
  }
  // Time, delay and easing match the van's own move, so wheels and van start, slow down and stop
  // together.
  rotateVanTyre(4000, 1000, outQuad, -720);
  tasks().to(shared_from_this(),
             {.x = 0, .time = 4000, .delay = 1000, .easing = outQuad, .onComplete = then([this] {
                                                                        report("van_OnScreen");
                                                                      })});
}

void Van::moveVanOut() {
  // Rotation is a target: the wheels stand at -720 after the drive-in, so -1440 means two more
  // turns.
  rotateVanTyre(5500, 1000, inQuad, -1440);
  // The picture reaches 319 to either side of the centre, so at -(_w + 400) its right edge is 81
  // past the left edge of the screen.
  tasks().to(shared_from_this(), {.x = -(context_.geometry._w + 400),
                                  .time = 5500,
                                  .delay = 1000,
                                  .easing = inQuad,
                                  .onComplete = then([this] { report("van_OutScreen"); })});
}

void Van::makeStars() {
  for (int i = 0; i < kStars; ++i) {
    const float s = static_cast<float>(starSizes_[static_cast<size_t>(i)]);
    auto st = picture(this, "star.png", s, s, static_cast<float>(spots_[static_cast<size_t>(i)].first),
                      static_cast<float>(spots_[static_cast<size_t>(i)].second));
    st->alpha = 0;
    st->xScale = st->yScale = 0.01f;
    stars_.push_back(st);
  }
}

// Needs makeStars first: with no stars there is no last one, and "move_van_out" is not reported. A
// star grows for 700 ms, waits 600 to 750 and fades for 600, so the report comes 1900 to 2050 ms
// after the start.
void Van::showSparkleEffect() {
  if (context_.sounds) context_.sounds->playSFX("correct");
  Utility& u = context_.utility;
  for (size_t i = 0; i < stars_.size(); ++i) {
    auto st = stars_[i];
    const auto fade = static_cast<engine::Ms>(u.randomInt(600, 750));
    const bool last = i + 1 == stars_.size();
    st->alpha = 1;
    tasks().to(st, {.xScale = 1,
                    .yScale = 1,
                    .rotation = static_cast<float>(u.randomInt(0, 50)),
                    .time = 700,
                    .easing = engine::easing::inOutBack,
                    .onComplete = then([this, st, fade, last] {
                      tasks().to(st,
                                 {.alpha = 0, .time = 600, .delay = fade, .onComplete = then([this, last] {
                                                                            if (last) report("move_van_out");
                                                                          })});
                    })});
  }
}

// Called for each brush move that reports "get_bubbles". The brush position is in the frame of the
// van's parent, which is why the parent maps it to the screen.
void Van::spawnSurfBubbles(float brushX, float brushY) {
  if (!surface_) return;  // the surface comes with the drive-in
  Utility& u = context_.utility;
  // Screen positions of origins, as the drop test compares them; the surface's and the brush's
  // frames are mapped once per move, not once per bubble.
  const engine::Point o = parent() ? parent()->localToContent(brushX, brushY) : engine::Point{brushX, brushY};
  const engine::Affine toScreen = surface_->contentTransform();
  // The brush's reach: 50 across, and its whole height (663) down, which is more than the van's.
  for (SurfBubble& b : bubbles_) {
    const engine::Point c = toScreen.apply(b.picture->x, b.picture->y);
    if (!(std::fabs(c.x - o.x) < 50 && std::fabs(c.y - o.y) < 663)) continue;
    // With maxCount 12, twelve moves in reach raise the count and the thirteenth shows the bubble.
    // The flag keeps the bubble from being shown twice.
    if (!b.isBubblePopped && b.count == b.maxCount) {
      b.isBubblePopped = true;
      b.picture->isVisible = true;
      tasks().to(b.picture, {.xScale = 1,
                             .yScale = 1,
                             .alpha = 0.7f + 0.3f * static_cast<float>(u.randomFraction()),
                             .time = u.randomInt(100, 200)});
    } else {
      ++b.count;
    }
  }
  // Runs once, when the whole van is under foam. The mud then vanishes 500 ms later behind the
  // bubbles, and the drops fade in 1 ms after one another.
  if (!dropsStarted_ && isSurfBubblesActivated()) {
    dropsStarted_ = true;
    tasks().timer(500, [this] {
      mud_->isVisible = false;
      for (size_t i = 0; i < drops_.size(); ++i)
        tasks().to(drops_[i].picture, {.alpha = 1, .time = 200, .delay = static_cast<engine::Ms>(i)});
    });
  }
}

bool Van::isSurfBubblesActivated() const {
  for (const SurfBubble& b : bubbles_)
    if (!b.picture->isVisible) return false;
  return true;
}

// Whether an item of the surface lies within 50 of a marker, both by the screen positions of their
// origins.
bool Van::nearMarker(const engine::Affine& toScreen, const engine::Point& marker,
                     const engine::DisplayObject& item) {
  const engine::Point c = toScreen.apply(item.x, item.y);
  // The limit is exclusive: a distance of 49 on both axes counts as near, 50 on either does not.
  return std::fabs(c.x - marker.x) < 50 && std::fabs(c.y - marker.y) < 50;
}

void Van::hideSurfBubbles(float showerX, float showerY) {
  if (!surface_) return;
  // The shower's coordinates are used in the van's frame. The van stands at (0, 150), so the
  // marker ends 150 - 60 = 90 below the shower's origin, within the falling rain.
  rinse_->setPosition(showerX, showerY - 60);
  const engine::Point marker = localToContent(rinse_->x, rinse_->y);
  const engine::Affine toScreen = surface_->contentTransform();
  for (SurfBubble& b : bubbles_) {
    if (b.isMovedDown || !nearMarker(toScreen, marker, *b.picture)) continue;
    // Set as the fade starts, so a release during its 1500 ms already counts this bubble as gone,
    // and later moves skip it.
    b.isHided = b.isMovedDown = true;
    tasks().to(b.picture, {.y = b.picture->y + 20, .alpha = 0, .time = 1500});
  }
}

void Van::hideWaterDrop(float blowerX, float blowerY, float blowerW, float blowerH) {
  if (!surface_) return;
  // Shifts the marker left and up from the blower by shares of its unscaled size: for 200 by 200
  // that is 50 left and 132 up in the van's frame. The van's own y of 150 then brings it to 18
  // below the blower's origin.
  dry_->setPosition(blowerX - 0.25f * blowerW, blowerY - 0.66f * blowerH);
  const engine::Point marker = localToContent(dry_->x, dry_->y);
  const engine::Affine toScreen = surface_->contentTransform();
  for (WaterDrop& d : drops_) {
    if (d.isMovedDown || !nearMarker(toScreen, marker, *d.picture)) continue;
    d.isHided = d.isMovedDown = true;
    tasks().to(d.picture, {.alpha = 0, .time = 300});
  }
}

// ---- tools ----

CarWashTool::CarWashTool(const WidgetContext& context, CarWashCallbacks cb, const char* loop)
    : WidgetGroup(context.runtime), context_(context), cb_(std::move(cb)), loop_(loop) {}

// Can be called again: the touch listener is added only the first time, and listening_ decides
// whether it responds.
void CarWashTool::listen() {
  listening_ = true;
  if (hasListener_) return;
  hasListener_ = true;
  addTouchListener([this](const engine::TouchEvent& e) { return onTouch(e); });
}

void CarWashTool::report(const char* phase) {
  if (cb_.callBack) cb_.callBack(PhaseEvent{phase, this});
}
// Without a query callback the answer is false, which a tool takes as "not finished".
bool CarWashTool::ask(const char* phase) {
  return cb_.query && cb_.query(PhaseEvent{phase, this});
}
void CarWashTool::swish() {
  if (context_.sounds) context_.sounds->playSFX("swish_2");
}

// One finger holds the tool from Began until its release. Touches are passed on while the tool is
// not listening or its gate is closed, and otherwise taken even when they change nothing.
bool CarWashTool::onTouch(const engine::TouchEvent& e) {
  if (!listening_ || !gate_) return false;
  using P = engine::TouchEvent::Phase;
  if (e.phase == P::Began) {
    // A second finger is swallowed, so touchId_ stays with the finger that holds the focus.
    if (held_) return true;
    held_ = true;
    touchId_ = e.id;
    context_.touch.setFocus(shared_from_this(), e.id);
    if (context_.sounds) context_.sounds->playLoopedSfx(loop_, {}, -1);
    began();
    return true;
  }
  if (!held_) return true;
  if (e.phase == P::Moved) {
    // Touches come in content coordinates, while the tools sit in a group at the screen centre: a
    // touch at (_w, _h) becomes (0, 0).
    moved(e.x - context_.geometry._w, e.y - context_.geometry._h);
  } else {
    // Reached by every phase other than Began and Moved, so a cancelled touch releases the tool
    // just as a lifted finger does.
    held_ = false;
    released();
    if (context_.sounds) context_.sounds->stopLoopedSfx();
    // The focus is given up only if this tool still has it, so another object's focus is not
    // cleared.
    if (context_.touch.focus(touchId_) == this) context_.touch.setFocus(nullptr, touchId_);
  }
  return true;
}

// Brush
std::shared_ptr<WashingBrush> WashingBrush::init(const WidgetContext& context, CarWashCallbacks cb) {
  return std::shared_ptr<WashingBrush>(new WashingBrush(context, std::move(cb)));
}

WashingBrush::WashingBrush(const WidgetContext& context, CarWashCallbacks cb)
    : CarWashTool(context, std::move(cb), "brush_tool") {
  picture(this, "brush_pipe.png", 10, 450, 0, -300);
  const char* soaps[8] = {"soap_1.png", "soap_2.png", "soap_3.png", "soap_4.png",
                          "soap_5.png", "soap_6.png", "soap_1.png", "soap_2.png"};
  // Four rows of two: x is -49.5 or 50.5, and y runs from -96.6 to 98.4 in steps of 65. The roller
  // is added afterwards and lies over them.
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 2; ++c)
      subs_.push_back(picture(this, soaps[(r - 1) * 2 + (c - 1)], 40, 40,
                              static_cast<float>(c - 1) * 100 - 49.5f,
                              static_cast<float>(r - 1) * 65 - 96.6f));
  picture(this, "roller.png", 110, 276);
}

// The gate opens only on arrival, so the brush cannot be caught while it is still coming down.
void WashingBrush::moveBrushOnScreen() {
  listen();
  tasks().to(shared_from_this(),
             {.x = 0, .y = 140, .time = 800, .easing = outCubic, .onComplete = then([this] {
                                                                   rotateSubBrushes();
                                                                   activateTouch(true);
                                                                 })});
}

void WashingBrush::moveBrushBackInScreen() {
  tasks().to(shared_from_this(),
             {.x = 0, .y = 130, .time = 800, .easing = outCubic, .onComplete = then([this] {
                                                                   activateTouch(true);
                                                                 })});
}

void WashingBrush::moveWashingBrushOut() {
  // Closed before the 300 ms wait, so the brush cannot be picked up again on its way out.
  activateTouch(false);
  tasks().timer(300, [this] {
    swish();
    tasks().to(shared_from_this(),
               {.y = -500, .time = 750, .onComplete = then([this] { report("get_Shower"); })});
  });
}

void WashingBrush::rotateSubBrushes() {
  // One frame listener is enough; a second would turn the small brushes at double speed.
  if (spin_) return;
  spin_ = tasks().everyFrame([this](engine::Ms) {
    // All small brushes share one angle, which grows by 3 degrees a frame at rest and by 10 while
    // the brush is picked up.
    for (auto& s : subs_) s->rotation = angle_;
    angle_ += isPicked ? 10 : 3;
  });
}

void WashingBrush::stopEnterFrameListener() {
  if (spin_) tasks().removeFrameListener(*spin_);
  // Clearing the handle lets rotateSubBrushes start the spin again.
  spin_.reset();
}

void WashingBrush::stop() {
  stopEnterFrameListener();
  CarWashTool::stop();
}

// The brush follows the finger sideways only. x is set before the report because the controller
// reads it from the brush to soap the van.
void WashingBrush::moved(float fx, float) {
  x = fx;
  if (x > -270 && x < 270) report("get_bubbles");
}

void WashingBrush::released() {
  if (ask("is_Surf_Bubble_Spawned")) {
    moveWashingBrushOut();
  } else {
    activateTouch(false);
    moveBrushBackInScreen();
  }
  isPicked = false;
}

// Shower
std::shared_ptr<WaterShower> WaterShower::init(const WidgetContext& context, CarWashCallbacks cb) {
  return std::shared_ptr<WaterShower>(new WaterShower(context, std::move(cb)));
}

WaterShower::WaterShower(const WidgetContext& context, CarWashCallbacks cb)
    : CarWashTool(context, std::move(cb), "shower_tool"), rainTasks_(context.runtime, this) {
  picture(this, "pipe.png", 50, 755, 6, -412);
  // Added between the pipe and the head, so the drops fall from behind the head.
  rain_ = engine::make<engine::Group>(this);
  head_ = picture(this, "shower.png", 180, 70, -6, 0);
  isVisible = false;
}

// Adds a full set of drops on each call, so it belongs to the single "get_Shower" step. Touch
// opens only after the 400 ms wait and the 800 ms drop-in.
void WaterShower::activateWaterShower() {
  Utility& u = context_.utility;
  for (int i = 0; i < kRain; ++i)
    drops_.push_back(
        picture(rain_.get(), "water_drop.png", 8, 30, static_cast<float>(u.randomInt(-80, 70)), 11));
  head_->toFront();
  falls_.assign(drops_.size(), nullptr);
  isVisible = true;
  tasks().timer(400, [this] {
    swish();
    tasks().to(shared_from_this(),
               {.x = 0, .y = -30, .time = 800, .easing = outBack, .onComplete = then([this] {
                                                                    listen();
                                                                    activateTouch(true);
                                                                  })});
  });
}

// Each drop restarts its own fall on landing, until rainTasks_ is cancelled. The delay applies
// every time: drop 10 waits 150 ms and falls for 600, so it repeats every 750 ms.
void WaterShower::fall(size_t i) {
  auto& d = drops_[i];
  const auto delay = static_cast<engine::Ms>(15 * i);
  // The drop's picture rests 11 below the shower's origin and falls to 135 to 165 below that.
  falls_[i] = rainTasks_.to(d, {.y = 11 + static_cast<float>(context_.utility.randomInt(135, 165)),
                                .alpha = 0,
                                .time = 600,
                                .delay = delay,
                                .onComplete = then([this, i] {
                                  drops_[i]->y = 11;
                                  drops_[i]->alpha = 1;
                                  fall(i);
                                })});
}

void WaterShower::waterDropAnim() {
  for (size_t i = 0; i < drops_.size(); ++i) {
    // A cancelled fall can leave a drop half faded, so each one is made opaque again before it
    // starts.
    drops_[i]->alpha = 1;
    fall(i);
  }
}

void WaterShower::stopwaterDropAnim() {
  rainTasks_.cancelAll();
  // At y = 11 a drop 30 high lies behind the shower head, which is 70 high, so resting drops stay
  // out of sight.
  for (auto& d : drops_) d->y = 11;
}

size_t WaterShower::rainFalling() const {
  return rainTasks_.live();
}

void WaterShower::getWaterShowerBack() {
  tasks().to(shared_from_this(),
             {.x = 0, .y = -30, .time = 800, .easing = outBack, .onComplete = then([this] {
                                                                  activateTouch(true);
                                                                })});
}

void WaterShower::hideWaterShower() {
  // Touch ends first, so the shower cannot be held while it leaves. The blower is called for only
  // when the shower is gone.
  unlisten();
  stopwaterDropAnim();
  tasks().to(shared_from_this(), {.y = -(context_.geometry._h + 150),
                                  .time = 1000,
                                  .easing = engine::easing::inQuart,
                                  .onComplete = then([this] { report("get_blower"); })});
  tasks().timer(500, [this] { swish(); });
}

void WaterShower::stop() {
  stopwaterDropAnim();
  CarWashTool::stop();
}

void WaterShower::moved(float fx, float fy) {
  // Position first, then the report: the controller reads x and y back from the shower to choose
  // the bubbles to rinse.
  setPosition(fx, fy);
  report("hide_bubbles");
}

void WaterShower::released() {
  if (ask("is_Surf_Bubble_Hided")) {
    hideWaterShower();
  } else {
    activateTouch(false);
    // Ends only the rain; the way back runs in tasks() and is not affected.
    stopwaterDropAnim();
    getWaterShowerBack();
  }
}

// Blower
namespace {
struct WaveRow {
  float w, h, x, y, angle, updatedAngle, updatedY;
};
// A row gives size, resting position, the picture's fixed angle, then the group's angle and y
// shift while blowing. Wave 1 rests at (35, -62) and goes to 27 degrees and 14 further along y.
constexpr WaveRow kWaves[8] = {{100, 52, 35, -62, -30, 27, 14}, {100, 20, 35, -80, -5, 17, 0},
                               {105, 43, 25, -45, -25, 15, 0},  {110, 31, 20, -43, -16, 3, -13},
                               {110, 21, 15, -60, -4, -5, -8},  {105, 23, 25, -40, 15, -25, -30},
                               {100, 24, 20, -42, 0, -17, -20}, {100, 30, 30, -35, 10, -35, -20}};
}  // namespace

std::shared_ptr<Blower> Blower::init(const WidgetContext& context, CarWashCallbacks cb) {
  return std::shared_ptr<Blower>(new Blower(context, std::move(cb)));
}

Blower::Blower(const WidgetContext& context, CarWashCallbacks cb)
    : CarWashTool(context, std::move(cb), "blower_tool"),
      fanTasks_(context.runtime, this),
      waveTasks_(context.runtime, this) {
  for (int n = 1; n <= 8; ++n) {
    const WaveRow& r = kWaves[n - 1];
    // The picture keeps its own angle inside a group that does the swinging, so a group rotation
    // of 0 is the resting pose.
    auto g = engine::make<engine::Group>(this);
    auto p = picture(g.get(), "wave_" + std::to_string(n) + ".png", r.w, r.h);
    p->rotation = r.angle;
    // Anchored at the bottom-right corner of its (turned) content: it swings about that corner.
    g->anchorChildren = true;
    g->setAnchor(1, 1);
    g->setPosition(r.x, r.y);
    waves_.push_back(g);
  }
  body_ = engine::make<engine::Group>(this);
  picture(body_.get(), "blower.png", 200, 227);
  fan_ = picture(body_.get(), "fan.png", 90, 90, 45, -44);
  xScale = yScale = 0.6f;
  isVisible = false;
  listen();
}

std::pair<float, float> Blower::drawingSize() const {
  // A group's size is its children's bounds in its own frame, before its own scale.
  return {width(), height()};
}

void Blower::spawnBlower() {
  isVisible = true;
  // Puts the blower's body over the waves, which were added before it and rest behind it.
  body_->toFront();
  tasks().timer(1000, [this] {
    swish();
    tasks().to(shared_from_this(),
               {.x = 0, .y = 60, .time = 800, .easing = outBack, .onComplete = then([this] {
                                                                   activateTouch(true);
                                                                 })});
  });
}

// Chains steps of 30 ms and 15 degrees, so a full turn takes 24 steps or 720 ms. Only cancelling
// fanTasks_ ends it. fanAngle_ is kept, so the next hold goes on from the last angle.
void Blower::fanStep() {
  fanTasks_.to(fan_, {.rotation = fanAngle_, .time = 30, .onComplete = then([this] {
                                                           fanAngle_ -= 15;
                                                           fanStep();
                                                         })});
}

void Blower::began() {
  fanStep();
  for (size_t i = 0; i < waves_.size(); ++i) {
    const WaveRow& r = kWaves[i];
    auto w = waves_[i];
    // Relative to where the wave is now: a width of 100 moves it 85 to the left. resetWaves must
    // therefore restore the resting position before the next hold, or the waves would drift
    // further each time.
    waveTasks_.to(w, {.x = w->x - 0.85f * w->width(),
                      .y = w->y + r.updatedY,
                      .rotation = r.updatedAngle,
                      .time = 300,
                      .onComplete = then([this, w, r] { swingWave(w, r.updatedAngle); })});
  }
}

// Both swings are measured from the same starting angle, so the movement does not creep: wave 1
// rocks between 27 and 31.
void Blower::swingWave(const std::shared_ptr<engine::Group>& w, float from) {
  // Four degrees further over 300 ms, back over 200 ms, for ever.
  waveTasks_.to(w, {.rotation = from + 4,
                    .time = 300,
                    .onComplete = then([this, w, from] {
                      waveTasks_.to(w, {.rotation = from, .time = 200, .onComplete = then([this, w, from] {
                                                                         swingWave(w, from);
                                                                       })});
                    })});
}

void Blower::stopWaves() {
  waveTasks_.cancelAll();
}

void Blower::resetWaves() {
  // Running transitions would overwrite the restored positions, so they are cancelled first.
  stopWaves();
  for (size_t i = 0; i < waves_.size(); ++i) {
    waves_[i]->setPosition(kWaves[i].x, kWaves[i].y);
    waves_[i]->rotation = 0;
  }
}

void Blower::getBlowerBack() {
  stopWaves();
  tasks().to(
      shared_from_this(),
      {.x = 0, .y = 0, .time = 1200, .easing = outBack, .onComplete = then([this] { activateTouch(true); })});
}

void Blower::moveBlowerOut() {
  // No touch can start the fan or the waves again while the blower leaves; the stars wait for its
  // report.
  unlisten();
  stopWaves();
  fanTasks_.cancelAll();
  tasks().to(shared_from_this(),
             {.y = -(context_.geometry._h + 150), .time = 1500, .easing = outBack, .onComplete = then([this] {
                                                                                     report("spawn_stars");
                                                                                   })});
}

void Blower::stop() {
  // These two sets restart themselves from their own completions, so they are cancelled here
  // before the common stop.
  fanTasks_.cancelAll();
  waveTasks_.cancelAll();
  CarWashTool::stop();
}

void Blower::moved(float fx, float fy) {
  setPosition(fx, fy);
  report("hide_water_drop");
}

void Blower::released() {
  // Asked before anything moves. A finished job sends the blower out, otherwise it returns to the
  // centre.
  const bool done = ask("is_water_drop_hided");
  if (done) {
    swish();
    resetWaves();
    moveBlowerOut();
  } else {
    resetWaves();
    getBlowerBack();
  }
  fanTasks_.cancelAll();
  // Closes the gate in both cases; after an unfinished try, getBlowerBack opens it again when the
  // 1200 ms return ends.
  activateTouch(false);
}

}  // namespace app
