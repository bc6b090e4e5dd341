#pragma once
// A screen of the app: a named scene with its own view group and the phases create, show (will,
// did), hide (will, did) and destroy. The app subclasses Scene; the SceneManager runs the phases.

#include <any>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/display/DisplayObject.hpp"

namespace engine {

class Engine;
class SceneManager;

enum class ScenePhase { Will, Did };
const char* phaseName(ScenePhase p);

// How a scene comes on screen and what it is given.
struct SceneOptions {
  std::string effect = "none";  // "none" or "fade"
  Ms time = 500;                // the whole change; a fade spends half of it on each scene
  nlohmann::json params = nlohmann::json::object();
  std::any payload;  // parameters that are not JSON (callbacks, shared handles)
};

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
