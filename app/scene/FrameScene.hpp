#pragma once
// The frame that every activity screen and level map shares: the home button at the top left of
// the view, and a scene that removes itself once hidden, so that every visit builds it anew.

#include <functional>
#include <memory>

#include "engine/scene/Scene.hpp"

namespace app {

struct Services;

class FrameScene : public engine::Scene {
 public:
  explicit FrameScene(Services& services) : s_(services) {}

  // Hide "did": the scene removes itself. An override calls through.
  void hide(engine::ScenePhase phase) override;

 protected:
  // Puts the home button on the view, above everything put there before it; its release runs
  // onRelease.
  void addHomeButton(std::function<void()> onRelease);
  const std::shared_ptr<engine::Group>& homeButton() const { return home_; }
  // Puts the home button above content added after it (a new level's content).
  void raiseHomeButton();

  Services& services() const { return s_; }

  Services& s_;

 private:
  std::shared_ptr<engine::Group> home_;
};

}  // namespace app
