/*
 * Shows a translucent panel of text lines on the stage and rewrites them from probe callbacks on
 * every frame. Starting an overlay inserts it in the stage before begin registers the frame
 * listener, because update stops an overlay that it finds removed. Touches on the panel drive a
 * separate task group whose timer ends in stop, so cancelling a press leaves the frame updates
 * running.
 */
#include "app/utilities/memoryAnalytics.hpp"

#include <malloc.h>

#include <cstdio>

#include "engine/Engine.hpp"
#include "engine/display/Shapes.hpp"

namespace app {

namespace {
const engine::Color kGreen{0, 204 / 255.0f, 2 / 255.0f, 1};
const engine::Color kWarning{1, 50 / 255.0f, 0, 1};

std::string megabytes(double bytes) {
  char buf[64];
  // 1572864 bytes print as "1.500 mb".
  std::snprintf(buf, sizeof buf, "%.3f mb", bytes / 1048576.0);
  return buf;
}
}  // namespace

MemoryOverlay::Probe MemoryOverlay::systemProbe(engine::Engine& e) {
  Probe p;
  p.heapBytes = [] { return static_cast<size_t>(mallinfo2().uordblks); };
  // The engine is captured by reference, so it must outlive the probe.
  p.textureBytes = [&e] { return e.renderer().textureBytes(); };
  p.framesPerSecond = [] { return engine::kFramesPerSecond; };
  return p;
}

MemoryOverlay::MemoryOverlay(engine::Engine& e, Probe probe)
    : e_(e), probe_(std::move(probe)), tasks_(e.runtime(), this), closeTasks_(e.runtime(), this) {
  id = "memory_overlay";
  alpha = 0.8f;
  auto panel = engine::make<engine::Rect>(this, kWidth, kHeight);
  panel->setFillColor({0, 0, 0, 1});
  panel->y = kHeight / 2;  // the group's origin is the panel's top centre
  panel->addTouchListener([this](const engine::TouchEvent& ev) { return onTouch(ev); });
  panel_ = panel;
  auto line = [this](const std::string& text, int row) {
    auto t = engine::make<engine::Text>(this, e_.fonts(), text, "Courier", 13);
    t->color = kGreen;
    // Rows are 14 apart around the panel's middle at 32.5: row 0 lands at 11.5 and row 3 at 53.5.
    t->y = kHeight / 2 + (row - 1.5f) * 14;
    return t;
  };
  memory_ = line("Memory: ???", 0);
  texture_ = line("Texture Memory: ???", 1);
  units_ = line("Texture Units: ", 2);
  fps_ = line("Fps: ???", 3);
}

void MemoryOverlay::begin() {
  frameListener_ = tasks_.everyFrame([this](engine::Ms) { update(); });
}

void MemoryOverlay::update() {
  if (removed()) {  // taken off the stage by someone else: nothing left to show
    stop();
    return;
  }
  // Repeated each frame so that objects added to the stage later do not stay above the panel.
  toFront();
  // A probe function that was left empty reads as 0.
  fps_->setText("Fps: " + std::to_string(probe_.framesPerSecond ? probe_.framesPerSecond() : 0));
  texture_->setText("Texture Memory: " + megabytes(double(probe_.textureBytes ? probe_.textureBytes() : 0)));
  memory_->setText("Memory: " + megabytes(double(probe_.heapBytes ? probe_.heapBytes() : 0)));
  // Texts are centred on x = 0 by their anchor, so new widths stay centred.
}

bool MemoryOverlay::onTouch(const engine::TouchEvent& ev) {
  switch (ev.phase) {
    case engine::TouchEvent::Began:
      e_.touch().setFocus(panel_.lock(), ev.id);
      // Clearing the earlier timer first means a second finger restarts the count instead of
      // leaving two timers running.
      closeTasks_.cancelAll();
      closeTasks_.timer(kLongPressMs, [this] { stop(); });
      break;
    case engine::TouchEvent::Moved:
      // Movement does not end the press: only the time until the finger lifts counts.
      break;
    case engine::TouchEvent::Ended:
    case engine::TouchEvent::Cancelled:
      e_.touch().setFocus(nullptr, ev.id);
      closeTasks_.cancelAll();
      break;
  }
  return true;
}

void MemoryOverlay::onMemoryWarning() {
  memory_->color = kWarning;
  texture_->color = kWarning;
}

void MemoryOverlay::stop() {
  // Stopped from its own press or frame: it stays alive until the loop is back at the top.
  if (auto self = shared_from_this_or_null()) e_.runtime().post([self] {});
  tasks_.cancelAll();
  closeTasks_.cancelAll();
  // running() tests this id, so it reports false from here on.
  frameListener_ = 0;
  removeSelf();
}

std::shared_ptr<MemoryOverlay> startMemoryAnalytics(engine::Engine& e, MemoryOverlay::Probe probe) {
  auto overlay = std::make_shared<MemoryOverlay>(e, std::move(probe));
  overlay->x = e.contentWidth() / 2;
  overlay->y = 0;
  e.stage().insert(overlay);
  overlay->begin();
  return overlay;
}

std::shared_ptr<MemoryOverlay> startMemoryAnalytics(engine::Engine& e) {
  return startMemoryAnalytics(e, MemoryOverlay::systemProbe(e));
}

}  // namespace app
