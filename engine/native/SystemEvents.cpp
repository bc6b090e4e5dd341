#include "engine/native/SystemEvents.hpp"

#include "engine/core/Runtime.hpp"

namespace engine {

std::string SystemEvent::name() const {
  switch (type) {
    case SystemEventType::Start:
      return "applicationStart";
    case SystemEventType::Resume:
      return "applicationResume";
    case SystemEventType::Suspend:
      return "applicationSuspend";
    case SystemEventType::Exit:
      return "applicationExit";
  }
  return "";
}

std::optional<SystemEventType> systemEventFromName(const std::string& name) {
  if (name == "applicationStart" || name == "start") return SystemEventType::Start;
  if (name == "applicationResume" || name == "resume") return SystemEventType::Resume;
  if (name == "applicationSuspend" || name == "suspend") return SystemEventType::Suspend;
  if (name == "applicationExit" || name == "exit") return SystemEventType::Exit;
  return std::nullopt;
}

SystemEvents::ListenerId SystemEvents::addListener(std::function<void(const SystemEvent&)> fn) {
  listeners_.push_back({nextId_, std::move(fn)});
  return nextId_++;
}

void SystemEvents::removeListener(ListenerId id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

bool SystemEvents::emit(SystemEventType type) {
  if (exited_) return false;
  switch (type) {
    case SystemEventType::Start:
      if (started_) return false;
      started_ = true;
      break;
    case SystemEventType::Suspend:
      if (suspended_) return false;
      suspended_ = true;
      break;
    case SystemEventType::Resume:
      if (!suspended_) return false;
      suspended_ = false;
      break;
    case SystemEventType::Exit:
      exited_ = true;
      break;
  }
  SystemEvent e{type};
  // A copy: a listener may add or remove listeners.
  auto listeners = listeners_;
  for (const auto& l : listeners) rt_.guard([&] { l.fn(e); }, "system event");
  return true;
}

bool SystemEvents::emit(const std::string& name) {
  auto t = systemEventFromName(name);
  return t && emit(*t);
}

bool SystemEvents::handleSdlEvent(const SDL_Event& ev) {
  if (ev.type == SDL_QUIT) {
    emit(SystemEventType::Exit);
    return true;
  }
  if (ev.type != SDL_WINDOWEVENT) return false;
  switch (ev.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      emit(SystemEventType::Suspend);
      return true;
    case SDL_WINDOWEVENT_RESTORED:
      emit(SystemEventType::Resume);
      return true;
    case SDL_WINDOWEVENT_CLOSE:
      emit(SystemEventType::Exit);
      return true;
    default:
      return false;
  }
}

}  // namespace engine
