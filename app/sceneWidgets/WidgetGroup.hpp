#pragma once
// The shape every widget of the app takes. A widget is a display group made from one parameter
// struct, with start, stop, reset, show and hide; it reports upward through one callback that
// receives a PhaseEvent naming what happened. What it starts on the runtime goes through its
// tasks(), which are owned by the widget: stop cancels them all, and removing the widget ends
// them, so nothing it started outlives its screen.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Tasks.hpp"
#include "engine/display/DisplayObject.hpp"

namespace app {

using engine::Tasks;

struct PhaseEvent {
  std::string phase;                        // what happened, e.g. "next_Round"
  engine::DisplayObject* target = nullptr;  // the widget that reports it
};
using PhaseCallback = std::function<void(const PhaseEvent&)>;

class WidgetGroup : public engine::Group {
 public:
  explicit WidgetGroup(engine::Runtime& rt) : tasks_(rt, this) {}

  virtual void start() {}
  // Cancels everything the widget started; a stopped widget may be started again.
  virtual void stop() { tasks_.cancelAll(); }
  virtual void reset() {}
  virtual void show() { isVisible = true; }
  virtual void hide() { isVisible = false; }

  Tasks& tasks() { return tasks_; }
  const Tasks& tasks() const { return tasks_; }
  engine::Runtime& runtime() const { return tasks_.runtime(); }

 private:
  Tasks tasks_;
};

}  // namespace app
