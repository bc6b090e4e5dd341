#pragma once
// A screen of the app: a named scene with its own view group and the phases create, show (will,
// did), hide (will, did) and destroy. The app subclasses Scene; the SceneManager runs the phases.

#include <memory>
#include <string>

#include "engine/display/DisplayObject.hpp"

namespace engine {

class Engine;
class SceneManager;
struct SceneOptions;  // engine/scene/SceneOptions.hpp

enum class ScenePhase { Will, Did };
const char* phaseName(ScenePhase p);

class Scene {
 public:
  virtual ~Scene() = default;

  // Builds the scene into `view`. Runs once, on the scene's first visit after it was (re)made.
  virtual void create(const SceneOptions&) {}
  // Will: before the scene appears (its view is in place, still transparent under a fade).
  // Did: once it is fully on screen.
  virtual void show(ScenePhase, const SceneOptions&) {}
  // Will: before it starts to go; Did: once it is off screen.
  virtual void hide(ScenePhase) {}
  // Before the scene and its view are dropped.
  virtual void destroy() {}

  const std::string& name() const { return name_; }
  SceneManager& manager() const { return *manager_; }
  Engine& engine() const;

  // The scene's display group, made by the manager before create.
  GroupPtr view;

 private:
  friend class SceneManager;
  std::string name_;
  SceneManager* manager_ = nullptr;
};

}  // namespace engine
