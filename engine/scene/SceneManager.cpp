/*
 * Runs scene changes one at a time. A goto, show or hide becomes a request, which starts at once
 * or waits in pending_ while busy_ is set. Starting blocks touches; the change then runs the
 * scenes' phases, directly or with a frame listener driving a fade, and ends in finishChange,
 * which unblocks touches, does the removals put off meanwhile and starts the next request. Hidden
 * scenes stay in scenes_, so a later visit reuses them until they are removed.
 */
#include "engine/scene/SceneManager.hpp"

#include <algorithm>

#include "engine/Engine.hpp"
#include "engine/core/LoopThread.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/platform/Console.hpp"

namespace engine {

const char* phaseName(ScenePhase p) {
  return p == ScenePhase::Will ? "will" : "did";
}

// manager_ is null until obtain sets it after the factory returns, so this works from create
// onwards but not in a scene's constructor.
Engine& Scene::engine() const {
  return manager_->engine();
}

SceneManager::SceneManager(Engine& e) : e_(e) {
  layer_ = std::make_shared<Group>();
  layer_->id = "scenes";
  layer_->anchorX = layer_->anchorY = 0;
  e_.stage().insert(0, layer_);
  status_ = e_.addSceneStatus([this] { return statusLines(); });
}

SceneManager::~SceneManager() {
  // The listener captures this, so it must go first; a change cut off here also still holds its
  // touch block.
  if (frameListener_) e_.runtime().removeFrameListener(frameListener_);
  if (busy_) e_.touch().unblock();
  status_.reset();
  layer_->removeSelf();
  // Scenes are dropped without their destroy phase: the app around them may be gone already.
  scenes_.clear();
}

// A scene already made by an earlier factory stays in use; the new factory serves once that scene
// is removed.
void SceneManager::registerScene(const std::string& name, SceneFactory factory) {
  checkLoopThread("SceneManager::registerScene");
  factories_[name] = std::move(factory);
}

// Ending one fade can start a queued change that fades in turn, hence the bounded loop. Queued
// overlay hides stay, as they carry no scene name.
void SceneManager::unregisterScene(const std::string& name) {
  checkLoopThread("SceneManager::unregisterScene");
  factories_.erase(name);
  std::erase_if(pending_, [&](const Request& r) { return r.kind != Request::HideOverlay && r.name == name; });
  // A scene left for after the change would be destroyed when what it reaches may be gone.
  for (int guard = 0; busy_ && fadeDone_ && guard < 100; ++guard) endFadeNow();
  removeScene(name);
}

// Jumps a running fade to its end. The members are emptied before done runs, because done reaches
// finishChange, which may start the next fade and fill them again.
void SceneManager::endFadeNow() {
  auto step = std::move(fadeStep_);
  auto done = std::move(fadeDone_);
  if (frameListener_) e_.runtime().removeFrameListener(frameListener_);
  frameListener_ = 0;
  if (step) (*step)(1.0f);
  if (done) (*done)();
}

Scene* SceneManager::getScene(const std::string& name) const {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : it->second.get();
}

std::vector<std::string> SceneManager::statusLines() const {
  std::vector<std::string> lines{"scene: " + (current_.empty() ? std::string("none") : current_)};
  if (!overlay_.empty()) lines.push_back("overlay: " + overlay_);
  return lines;
}

namespace {
void checkEffect(SceneOptions& o) {
  if (o.effect == "none" || o.effect == "fade") return;
  consoleLine("scene: unknown effect \"" + o.effect + "\", fading instead");
  o.effect = "fade";
}
}  // namespace

// True means the request was accepted: it may still be waiting behind another change, and the
// factory may yet make no scene.
bool SceneManager::gotoScene(const std::string& name, SceneOptions options) {
  if (!hasScene(name)) {
    consoleLine("scene: no scene named \"" + name + "\"");
    return false;
  }
  checkEffect(options);
  request({Request::Goto, name, std::move(options)});
  return true;
}

bool SceneManager::showOverlay(const std::string& name, SceneOptions options) {
  if (!hasScene(name)) {
    consoleLine("scene: no scene named \"" + name + "\"");
    return false;
  }
  checkEffect(options);
  request({Request::ShowOverlay, name, std::move(options)});
  return true;
}

void SceneManager::hideOverlay(const std::string& effect, Ms time) {
  SceneOptions o;
  o.effect = effect;
  o.time = time;
  checkEffect(o);
  request({Request::HideOverlay, "", std::move(o)});
}

void SceneManager::request(Request r) {
  checkLoopThread("SceneManager change");
  // busy_ is also set while phase handlers run, so a change asked for in create or show waits its
  // turn even without a fade.
  if (busy_) {
    pending_.push_back(std::move(r));
    return;
  }
  run(std::move(r));
}

// Every path below must reach finishChange, or touches stay blocked and later requests wait
// forever.
void SceneManager::run(Request r) {
  busy_ = true;
  e_.touch().block();
  switch (r.kind) {
    case Request::Goto:
      runGoto(r.name, std::move(r.options));
      break;
    case Request::ShowOverlay:
      runShowOverlay(r.name, std::move(r.options));
      break;
    case Request::HideOverlay:
      runHideOverlay(r.options);
      break;
  }
}

void SceneManager::finishChange() {
  if (frameListener_) {
    e_.runtime().removeFrameListener(frameListener_);
    frameListener_ = 0;
  }
  // Cleared before the deferred calls, since removeHidden would otherwise just defer itself again.
  busy_ = false;
  e_.touch().unblock();
  // Taken out of the member first, because a destroy handler run below can start a change that
  // defers removals of its own.
  auto deferred = std::move(deferred_);
  deferred_.clear();
  for (auto& fn : deferred) fn();
  // If a deferred call started a change that is still fading, that change's own finish takes up
  // the queue.
  if (!busy_ && !pending_.empty()) {
    Request next = std::move(pending_.front());
    pending_.pop_front();
    run(std::move(next));
  }
}

void SceneManager::call(Scene* s, const std::function<void(Scene&)>& fn, const char* where) {
  // A null scene is skipped, so callers need not check for a missing previous scene.
  if (!s) return;
  e_.runtime().guard([&] { fn(*s); }, where);
}

// The time test also keeps animate from dividing by zero.
bool SceneManager::fades(const SceneOptions& o) const {
  return o.effect == "fade" && o.time > 0;
}

void SceneManager::animate(Ms time, std::function<void(float)> step, std::function<void()> done) {
  Runtime& rt = e_.runtime();
  const Ms start = rt.now();
  step(0);
  fadeStep_ = std::make_shared<std::function<void(float)>>(std::move(step));
  fadeDone_ = std::make_shared<std::function<void()>>(std::move(done));
  // A frame listener rather than timers and transitions: an app that cancels all of those (a
  // restart) must not leave a change half done with touches blocked for good.
  frameListener_ = rt.addFrameListener([this, start, time, step = fadeStep_, done = fadeDone_](Ms) {
    // With a time of 300, 150 elapsed gives 0.5; a late frame at 450 gives 1.5, cut to 1, so the
    // last step lands exactly on the end.
    float p = std::min(1.0f, float(e_.runtime().now() - start) / float(time));
    (*step)(p);
    if (p < 1.0f) return;
    e_.runtime().removeFrameListener(frameListener_);
    frameListener_ = 0;
    // Let go before done runs, since done may start another fade that sets them.
    fadeStep_.reset();
    fadeDone_.reset();
    (*done)();
  });
}

Scene* SceneManager::obtain(const std::string& name, const SceneOptions& options) {
  // A scene that exists is reused without create, so these options reach create only when the
  // scene is made.
  if (Scene* s = getScene(name)) return s;
  auto f = factories_.find(name);
  if (f == factories_.end()) return nullptr;
  std::unique_ptr<Scene> made;
  e_.runtime().guard([&] { made = f->second ? f->second() : nullptr; }, "scene factory");
  if (!made) {
    consoleLine("scene: the factory of \"" + name + "\" made no scene");
    return nullptr;
  }
  std::shared_ptr<Scene> s(std::move(made));
  s->name_ = name;
  s->manager_ = this;
  s->view = std::make_shared<Group>();
  s->view->id = name;
  s->view->isVisible = false;
  layer_->insert(s->view);
  // Stored before create runs, so getScene already finds the scene from inside it.
  scenes_[name] = s;
  call(
      s.get(), [&](Scene& sc) { sc.create(options); }, "scene create");
  return s.get();
}

void SceneManager::runGoto(const std::string& name, SceneOptions options) {
  // Already showing: no phases run, but the change must still be finished to release touches.
  if (name == current_ && getScene(name)) {
    finishChange();
    return;
  }
  // Done before obtain, so an overlay that is itself the target is properly hidden before it
  // returns as the current scene.
  if (!overlay_.empty()) hideOverlayNow();
  Scene* next = obtain(name, options);
  if (!next) {
    finishChange();
    return;
  }
  Scene* prev = getScene(current_);
  current_ = name;
  next->view->toFront();
  call(
      prev, [](Scene& s) { s.hide(ScenePhase::Will); }, "scene hide");
  const bool fade = fades(options);
  next->view->isVisible = true;
  next->view->alpha = fade ? 0.0f : 1.0f;
  call(
      next, [&](Scene& s) { s.show(ScenePhase::Will, options); }, "scene show");

  // The raw scene pointers hold through the fade because removals are deferred while busy_ is set.
  // finishChange comes last, as it may destroy either scene.
  auto complete = [this, prev, next, options] {
    if (prev) {
      prev->view->isVisible = false;
      prev->view->alpha = 1;
    }
    next->view->alpha = 1;
    call(
        prev, [](Scene& s) { s.hide(ScenePhase::Did); }, "scene hide");
    call(
        next, [&](Scene& s) { s.show(ScenePhase::Did, options); }, "scene show");
    finishChange();
  };
  if (!fade) {
    complete();
    return;
  }
  animate(
      options.time,
      [prev, next](float p) {
        // The old scene fades out in the first half and the new one in during the second: at p =
        // 0.25 they are at 0.5 and 0, at 0.75 at 0 and 0.5.
        if (prev) prev->view->alpha = std::max(0.0f, 1.0f - 2.0f * p);
        next->view->alpha = std::max(0.0f, 2.0f * p - 1.0f);
      },
      complete);
}

void SceneManager::runShowOverlay(const std::string& name, SceneOptions options) {
  if (name == current_) {
    consoleLine("scene: \"" + name + "\" is the current scene and cannot also show as the overlay");
    finishChange();
    return;
  }
  // Showing the overlay that is already up therefore runs its hide phases and then its show phases
  // again.
  if (!overlay_.empty()) hideOverlayNow();
  Scene* o = obtain(name, options);
  if (!o) {
    finishChange();
    return;
  }
  overlay_ = name;
  // Undrawn but hit-testable, it takes touches meant for the scene beneath. It is made before the
  // overlay's view moves to the front, which leaves the view above it.
  blocker_ = make<Rect>(layer_.get(), 100000.0f, 100000.0f);
  blocker_->id = "overlay blocker";
  blocker_->isVisible = false;
  blocker_->isHitTestable = true;
  blocker_->addTouchListener([](const TouchEvent&) { return true; });
  blocker_->addTapListener([](const TapEvent&) { return true; });
  o->view->toFront();
  const bool fade = fades(options);
  o->view->isVisible = true;
  o->view->alpha = fade ? 0.0f : 1.0f;
  call(
      o, [&](Scene& s) { s.show(ScenePhase::Will, options); }, "scene show");
  auto complete = [this, o, options] {
    o->view->alpha = 1;
    call(
        o, [&](Scene& s) { s.show(ScenePhase::Did, options); }, "scene show");
    finishChange();
  };
  if (!fade) {
    complete();
    return;
  }
  animate(
      options.time, [o](float p) { o->view->alpha = p; }, complete);
}

void SceneManager::runHideOverlay(const SceneOptions& options) {
  Scene* o = getScene(overlay_);
  if (!o) {
    finishChange();
    return;
  }
  call(
      o, [](Scene& s) { s.hide(ScenePhase::Will); }, "scene hide");
  auto complete = [this, o] {
    o->view->isVisible = false;
    o->view->alpha = 1;
    // Dropped only when the fade is over, so the blocker stays up until then, yet before the Did
    // phase, whose handler finds no overlay set.
    dropOverlay();
    call(
        o, [](Scene& s) { s.hide(ScenePhase::Did); }, "scene hide");
    finishChange();
  };
  if (!fades(options)) {
    complete();
    return;
  }
  animate(
      options.time, [o](float p) { o->view->alpha = 1.0f - p; }, complete);
}

// A step within another change, so it does not call finishChange, which would unblock touches and
// start the queue midway.
void SceneManager::hideOverlayNow() {
  Scene* o = getScene(overlay_);
  call(
      o, [](Scene& s) { s.hide(ScenePhase::Will); }, "scene hide");
  if (o) {
    o->view->isVisible = false;
    o->view->alpha = 1;
  }
  dropOverlay();
  call(
      o, [](Scene& s) { s.hide(ScenePhase::Did); }, "scene hide");
}

void SceneManager::dropOverlay() {
  overlay_.clear();
  if (blocker_) blocker_->removeSelf();
  blocker_.reset();
}

void SceneManager::removeScene(const std::string& name) {
  checkLoopThread("SceneManager::removeScene");
  if (busy_) {
    deferred_.push_back([this, name] { removeNow(name); });
    return;
  }
  removeNow(name);
}

void SceneManager::removeHidden() {
  checkLoopThread("SceneManager::removeHidden");
  if (busy_) {
    // Defers the whole call rather than a list of names, so a scene fading out now counts as
    // hidden by the time it runs.
    deferred_.push_back([this] { removeHidden(); });
    return;
  }
  // Names are gathered first because removeNow erases from scenes_, which would break the loop
  // over it.
  std::vector<std::string> names;
  for (auto& [name, s] : scenes_)
    if (name != current_ && name != overlay_) names.push_back(name);
  for (auto& n : names) removeNow(n);
}

void SceneManager::removeNow(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) return;
  // Keeps the scene alive past the erase, for its destroy phase and the removal of its view.
  std::shared_ptr<Scene> s = it->second;
  if (overlay_ == name) dropOverlay();
  if (current_ == name) current_.clear();
  scenes_.erase(it);
  call(
      s.get(), [](Scene& sc) { sc.destroy(); }, "scene destroy");
  if (s->view) s->view->removeSelf();
  e_.renderer().releaseUndrawnPictures();
  // The scene may be removing itself from one of its own handlers: keep it until the loop is
  // back at the top.
  e_.runtime().post([s] {});
}

}  // namespace engine
