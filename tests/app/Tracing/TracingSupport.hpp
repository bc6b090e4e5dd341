#pragma once
// The tracing screen opened from its level map in the real app, and fingers that trace its
// strokes the way a child would: along the dots of a dotted-line stroke, through the samples of
// a free-hand stroke.

#include <gtest/gtest.h>

#include "app/Tracing/RoughTrace.hpp"
#include "app/Tracing/ThoroughTrace.hpp"
#include "app/game/Game.hpp"
#include "app/game/GamesList.hpp"
#include "app/scene/TracingActivity.hpp"
#include "support/AppHarness.hpp"
#include "support/TempDir.hpp"

namespace tracingtest {

using app::tracing::RoughTrace;
using app::tracing::ThoroughTrace;
using engine::TouchEvent;

constexpr engine::Ms kFrameMs = 34;
constexpr engine::Ms kCelebrationMs = 7400;

struct Screen {
  explicit Screen(apptest::HarnessOptions o = {}) : h(std::move(o)) {}
  apptest::Harness h;

  // Opens the activity's level from the menu through its map.
  bool open(const std::string& activity, int level) {
    h.toMenu();
    if (!h.tapAndSettle(activity) || h.scene() != "scene.PlayingLevelSelection") return false;
    if (!h.tapAndSettle("level_" + std::to_string(level))) return false;
    return h.scene() == app::TracingActivity::kName;
  }
  app::TracingActivity* screen() {
    return dynamic_cast<app::TracingActivity*>(h.scenes().getScene(app::TracingActivity::kName));
  }
  app::tracing::SubActivity* sub() {
    auto* s = screen();
    return s && s->sequence() ? s->sequence()->current().get() : nullptr;
  }
  std::string subId() { return sub() ? sub()->id : ""; }
  ThoroughTrace* thorough() { return dynamic_cast<ThoroughTrace*>(sub()); }
  RoughTrace* rough() { return dynamic_cast<RoughTrace*>(sub()); }
  int level(const std::string& activity) { return h.s().GAMESLIST->getGameById(activity)->getCurrentLevel(); }
  // The level that "gameslist.txt" holds for the activity.
  int savedLevel(const std::string& activity) {
    auto j = nlohmann::json::parse(testsupport::readText(h.docs() / "gameslist.txt"), nullptr, false);
    std::function<int(const nlohmann::json&)> find = [&](const nlohmann::json& n) -> int {
      if (n.is_object()) {
        if (n.value("id", "") == activity && n.contains("levelIndex")) return n["levelIndex"].get<int>();
        for (auto& [k, v] : n.items())
          if (int r = find(v)) return r;
      } else if (n.is_array()) {
        for (auto& v : n)
          if (int r = find(v)) return r;
      }
      return 0;
    };
    return find(j);
  }

  void touch(TouchEvent::Phase phase, engine::Point at) { h.engine->touch().inject(phase, at.x, at.y); }
  void frame() { h.advance(kFrameMs); }

  // A dotted-line stroke's dot in content units.
  static engine::Point dot(const app::tracing::CharPath& s, int n) {
    const auto& d = s.dots()[static_cast<size_t>(n - 1)];
    return s.localToContent(static_cast<float>(d.x), static_cast<float>(d.y));
  }
  // A free-hand sample (from 1) in content units.
  static engine::Point sample(const RoughTrace& r, int stroke, int n) {
    const auto& p = r.strokes()[static_cast<size_t>(stroke - 1)].samples[static_cast<size_t>(n - 1)];
    return {static_cast<float>(p.x) + r.deltaX, static_cast<float>(p.y) + r.deltaY};
  }

  // Traces every stroke of the dotted-line trace from dot 1 to dot 50, lifting between strokes.
  void traceThorough() {
    ThoroughTrace* t = thorough();
    ASSERT_NE(t, nullptr) << "on " << subId();
    for (const auto& s : t->strokes()) {
      touch(TouchEvent::Began, dot(*s, 1));
      frame();
      for (int n = 2; n <= app::tracing::CharPath::kDots; ++n) {
        touch(TouchEvent::Moved, dot(*s, n));
        if (n % 5 == 0) frame();
      }
      // The lift reaches the next stroke, which the touch went on into; its few dots drain.
      touch(TouchEvent::Ended, dot(*s, app::tracing::CharPath::kDots));
      h.advance(200);
      EXPECT_TRUE(s->isCompleted()) << subId() << " " << s->id;
    }
  }
  // Traces every free-hand stroke through each of its samples, lifting between strokes.
  void traceRough() {
    RoughTrace* r = rough();
    ASSERT_NE(r, nullptr) << "on " << subId();
    for (int k = 1; k <= static_cast<int>(r->strokes().size()); ++k) {
      const int count = static_cast<int>(r->strokes()[static_cast<size_t>(k - 1)].samples.size());
      touch(TouchEvent::Began, sample(*r, k, 1));
      frame();
      for (int n = 2; n <= count; ++n) {
        touch(TouchEvent::Moved, sample(*r, k, n));
        if (n % 5 == 0) frame();
      }
      touch(TouchEvent::Ended, sample(*r, k, count));
      frame();
    }
    EXPECT_TRUE(r->finished()) << subId();
  }
  // Traces the sub-activity on the board once its touches count, and waits through its end and
  // the gap (300 + 1000 ms after a dotted-line trace, 1000 + 1000 after a free-hand one): the
  // next sub-activity is on the board, or the level's end has been announced.
  void traceCurrent() {
    if (thorough()) {
      h.advance(ThoroughTrace::kInstructionDelayMs + ThoroughTrace::kTouchesAfterInstructionMs + 100);
      traceThorough();
      h.advance(300 + 1000 + 50);
    } else {
      h.advance(RoughTrace::kTouchesAfterMs + 100);
      traceRough();
      h.advance(1000 + 1000 + 50);
    }
  }
};

}  // namespace tracingtest
