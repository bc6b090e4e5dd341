#pragma once
// Named scenes, the changes between them and one modal overlay.
//
// A change to another scene runs: the new scene's create (on its first visit) -> the current
// scene's hide(will) -> the new scene's show(will) -> the effect -> the old scene's hide(did) ->
// the new scene's show(did). A fade spends half the time fading the old scene out and half fading
// the new one in. While a change (or an overlay's show or hide) runs, touches are swallowed, so a
// second tap during a fade cannot start a second change; a change asked for meanwhile waits its
// turn, and removals asked for meanwhile (a scene removing itself from its own hide(did)) run once
// the change is over.
//
// Scene views live in one layer group at the bottom of the stage, so groups the app puts on the
// stage (popups, the star trail) stay above every scene.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Subscription.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneOptions.hpp"

namespace engine {

class Engine;
class Rect;

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

class SceneManager {
 public:
  explicit SceneManager(Engine& e);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  Engine& engine() const { return e_; }

  // Registers (or replaces) the factory of a scene name.
  void registerScene(const std::string& name, SceneFactory factory);
  bool hasScene(const std::string& name) const { return factories_.count(name) > 0; }
  // Forgets a scene name: its factory goes at once, changes to it still waiting their turn are
  // dropped, and a created scene is removed as removeScene does. A factory that reaches objects
  // about to be destroyed can thus never run again. A fade under way is run to its end first, so
  // the scene is destroyed now, while what it was built on still stands.
  void unregisterScene(const std::string& name);

  // Goes to a scene. An unknown name writes a console line and changes nothing (false). Going to
  // the scene that is already current does nothing. An overlay that shows is hidden first.
  bool gotoScene(const std::string& name, SceneOptions options = {});

  // The current scene (during a change: the one coming on screen); empty / null when none.
  const std::string& currentSceneName() const { return current_; }
  Scene* currentScene() const { return getScene(current_); }
  // A scene that has been created and not removed, or null.
  Scene* getScene(const std::string& name) const;

  // Destroys a scene and drops its view; its next visit creates it anew. Removing the current
  // scene leaves no current scene. Asked for during a change, it runs when the change is over.
  void removeScene(const std::string& name);
  // Removes every created scene except the current one and the overlay that shows.
  void removeHidden();

  // Shows a scene as a modal overlay above the current one: the current scene gets no phases and
  // no touches (touches outside the overlay's own objects are consumed too). A fade fades the
  // overlay in over the whole time. Showing another overlay hides the first at once.
  bool showOverlay(const std::string& name, SceneOptions options = {});
  void hideOverlay(const std::string& effect = "none", Ms time = 500);
  const std::string& overlayName() const { return overlay_; }
  Scene* overlayScene() const { return getScene(overlay_); }

  // True while a change or an overlay's show or hide runs.
  bool transitioning() const { return busy_; }

  // The group that holds every scene's view.
  Group& layer() { return *layer_; }
  // "scene: NAME" (or "scene: none") and, while an overlay shows, "overlay: NAME".
  std::vector<std::string> statusLines() const;

 private:
  struct Request {
    enum Kind { Goto, ShowOverlay, HideOverlay } kind;
    std::string name;
    SceneOptions options;
  };
  void request(Request r);
  void run(Request r);
  void runGoto(const std::string& name, SceneOptions options);
  void runShowOverlay(const std::string& name, SceneOptions options);
  void runHideOverlay(const SceneOptions& options);
  void hideOverlayNow();
  void dropOverlay();
  void animate(Ms time, std::function<void(float)> step, std::function<void()> done);
  void finishChange();
  Scene* obtain(const std::string& name, const SceneOptions& options);
  void removeNow(const std::string& name);
  bool fades(const SceneOptions& o) const;
  void call(Scene* s, const std::function<void(Scene&)>& fn, const char* where);

  Engine& e_;
  GroupPtr layer_;
  std::map<std::string, SceneFactory> factories_;
  std::map<std::string, std::shared_ptr<Scene>> scenes_;
  std::string current_, overlay_;
  std::shared_ptr<Rect> blocker_;  // under the overlay: takes every touch outside it
  bool busy_ = false;
  std::deque<Request> pending_;
  std::vector<std::function<void()>> deferred_;
  FrameListenerId frameListener_ = 0;
  Subscription status_;
  // The fade under way, to run it to its end at once.
  std::shared_ptr<std::function<void(float)>> fadeStep_;
  std::shared_ptr<std::function<void()>> fadeDone_;
  void endFadeNow();
};

}  // namespace engine
