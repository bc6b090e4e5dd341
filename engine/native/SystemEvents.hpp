#pragma once
// Application life-cycle events: start, resume, suspend and exit. On a desktop they come from
// the window: minimising suspends, restoring resumes, closing exits. Listeners run inside the
// loop's error boundary, in the order they were added.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Subscription.hpp"

namespace engine {

class Runtime;

enum class SystemEventType { Start, Resume, Suspend, Exit };

struct SystemEvent {
  SystemEventType type;
  // "applicationStart", "applicationResume", "applicationSuspend", "applicationExit".
  std::string name() const;
};

// Accepts the full names and the short ones ("start", "resume", "suspend", "exit").
std::optional<SystemEventType> systemEventFromName(const std::string& name);

class SystemEvents {
 public:
  explicit SystemEvents(Runtime& rt) : rt_(rt) {}

  // The listener stays as long as the subscription does.
  Subscription addListener(std::function<void(const SystemEvent&)> fn) {
    return listeners_.add(std::move(fn));
  }
  size_t listenerCount() const { return listeners_.size(); }

  // Dispatches an event. Start and exit happen once per run; suspend only while running and
  // resume only while suspended, so a repeated window event does not double them.
  bool emit(SystemEventType type);
  bool emit(const std::string& name);
  bool suspended() const { return suspended_; }

  // Window events (minimise, restore, close) and SDL_QUIT; true when the event was one of them.
  bool handleSdlEvent(const SDL_Event& ev);

 private:
  Runtime& rt_;
  Listeners<void(const SystemEvent&)> listeners_;
  bool started_ = false, suspended_ = false, exited_ = false;
};

}  // namespace engine
