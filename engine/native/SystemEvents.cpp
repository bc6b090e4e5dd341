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
  for (const auto& fn : listeners_.snapshot()) rt_.guard([&] { fn(e); }, "system event");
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
