#pragma once
// The engine context: SDL, the window (or a headless screen), the renderer and its fonts, the
// runtime, the stage and touch input. One per process run; tests make their own headless one.
// Resources are found through the Files that the app builds at start-up and shares with the
// platform; it must outlive the engine.

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/display/DisplayObject.hpp"
#include "engine/files/Files.hpp"
#include "engine/input/Touch.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class SceneManager;
class TextField;

// How a window draws. Automatic draws on the GPU, unless what the GPU path would use is itself a
// software rasteriser (no GPU device, or the GL stack told to rasterise in software): SDL's own
// software renderer then costs a fraction of the memory and CPU for the same pixels.
enum class RendererChoice { Automatic, Software, Gpu };

// "auto" (or empty), "software" or "gpu"; anything else is nullopt.
std::optional<RendererChoice> parseRendererChoice(const std::string& name);

// What the window's renderer will be: Software or Gpu. `env` reads the process environment (a
// test passes its own); `hasGpuDevice` says whether the machine shows a GPU device node.
RendererChoice resolveRendererChoice(RendererChoice asked,
                                     const std::function<std::optional<std::string>(const char*)>& env,
                                     bool hasGpuDevice);
// Whether the machine has a GPU device node (/dev/dri/card* or renderD*).
bool hasGpuDevice();

struct EngineOptions {
  bool headless = false;
  RendererChoice renderer = RendererChoice::Automatic;  // the window's renderer
  // Headless drawing on the GPU path (an offscreen OpenGL context, software-rasterised where no
  // GPU exists) instead of SDL's software renderer; falls back to software if it cannot start.
  bool headlessGpu = false;
  int width = 1136, height = 640;  // the screen's (or window's) size in pixels
  // Headless: renderIfChanged compares frames and draws only what changed, as a window in
  // software does (tests of that drawing); otherwise it draws every changed frame whole.
  bool compareFrames = false;
  std::string title;  // the window's title
  Color background{1, 1, 1, 1};
  // Where the window system may keep what it compiles from the keyboard's compose table between
  // starts (engine/platform/ComposeCache.hpp); empty: nowhere.
  std::filesystem::path composeCache;
};

class Stage : public Group {
 public:
  const char* typeName() const override { return "stage"; }
};

struct KeyEvent {
  std::string name;  // "back" for Escape (the phone's back key), else SDL's key name in lower case
  bool down = true;
};

class Engine {
 public:
  Engine(EngineOptions opts, Files& files);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Runtime& runtime() { return rt_; }
  Stage& stage() { return *stage_; }
  std::shared_ptr<Stage> stagePtr() { return stage_; }
  TouchInput& touch() { return *touch_; }
  Renderer& renderer() { return *renderer_; }
  Files& files() { return files_; }
  Fonts& fonts() { return *fonts_; }
  // The scene manager, made on first use (its layer goes to the bottom of the stage).
  SceneManager& scenes();
  bool headless() const { return opts_.headless; }

  float contentWidth() const { return content_.width; }
  float contentHeight() const { return content_.height; }
  int pixelWidth() const { return pixelW_; }
  int pixelHeight() const { return pixelH_; }
  const Viewport& viewport() const { return renderer_->viewport(); }
  Point pixelsToContent(float px, float py) const;

  Watched<Color> background;
  // Whether physics worlds outline their bodies (engine/physics), switched from the developer
  // tools and the driver's "physicsdebug on|off" line.
  bool physicsDebugDraw = false;
  // Draws the stage now (and presents it in a window).
  void render();
  // Draws and presents only when the display changed since the last frame drawn, or the window
  // asked for it (shown, exposed, resized, restored). Returns whether it drew. In a window the
  // frame is first recorded: one that would show what the window shows is not drawn, and in
  // software only the areas where it differs are drawn and presented.
  bool renderIfChanged();
  // The areas that the last renderIfChanged drew (empty: all of the window, or nothing).
  const std::vector<SDL_Rect>& lastDrawnAreas() const { return drawnAreas_; }
  bool screenshot(const std::string& pngPath);
  // Renders one object alone, at its content bounds (parts off the screen included), to a PNG.
  bool capture(const DisplayObject& obj, const std::string& pngPath);
  // The same into a file of the documents folder (Files::documentsDir), where pictures then find
  // it by the same name; names that leave the folder are refused.
  bool captureToDocuments(const DisplayObject& obj, const std::string& fileName);

  // The real loop, until quit: SDL events, the clock from SDL's timer, the runtime's frames every
  // 1/30 s while anything runs, and a frame drawn only when something changed. With nothing due
  // (no frame listener, transition or posted work, the next timer far off) it sleeps until the
  // next event or timer, so a still screen costs next to nothing.
  int run();
  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  // Keys: listeners return true to consume. Escape arrives as "back". The listener stays as long
  // as the subscription does.
  Subscription addKeyListener(std::function<bool(const KeyEvent&)> fn) {
    return keyListeners_.add(std::move(fn));
  }
  size_t keyListenerCount() const { return keyListeners_.size(); }
  bool injectKey(const KeyEvent& e);

  // The text field that typed text goes to (engine/widgets/TextField.hpp); null takes the
  // keyboard away. The fields get their ended and began phases.
  void setKeyboardFocus(const std::shared_ptr<TextField>& field);
  std::shared_ptr<TextField> keyboardFocus() const { return keyboardFocus_.lock(); }

  // Hooks for the layers above, each held by its subscription: raw SDL events (window, text
  // input), system events by name ("suspend", "resume", ...), and the scene lines that the
  // headless driver prints.
  Subscription addSdlEventHook(std::function<void(const SDL_Event&)> fn) {
    return sdlEventHooks_.add(std::move(fn));
  }
  Subscription addSystemEventHook(std::function<void(const std::string&)> fn) {
    return systemEventHooks_.add(std::move(fn));
  }
  Subscription addSceneStatus(std::function<std::vector<std::string>()> fn) {
    return sceneStatus_.add(std::move(fn));
  }
  void emitSystemEvent(const std::string& name) {
    if (name == "suspend" || name == "resume") touch_->cancelAll();
    for (auto& hook : systemEventHooks_.snapshot()) rt_.guard([&] { hook(name); }, "system event");
  }
  // Every scene line, from every hook.
  std::vector<std::string> sceneStatus() const;
  // Feeds an SDL event to the hooks alone (tests of text input).
  void feedSdlEventHooks(const SDL_Event& ev) {
    for (auto& hook : sdlEventHooks_.snapshot()) rt_.guard([&] { hook(ev); }, "event");
  }

  // Time from the process's start to the first presented frame, in ms (0 until then).
  double firstFrameMs() const { return firstFrameMs_; }

 private:
  void drawFrame();
  void handleSdlEvent(const SDL_Event& ev);
  void updateViewport();

  EngineOptions opts_;
  Files& files_;
  std::unique_ptr<Fonts> fonts_;
  Runtime rt_;
  std::shared_ptr<Stage> stage_;
  std::unique_ptr<TouchInput> touch_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  ContentSize content_;
  int pixelW_ = 0, pixelH_ = 0;
  bool quit_ = false;
  bool mouseDown_ = false;
  bool windowDamaged_ = true;      // the window needs a frame whatever the tree says
  uint64_t drawnChanges_ = 0;      // displayChangeCount() when the last frame was drawn
  std::vector<DrawRecord> shown_;  // the records of what the window shows (empty: unknown)
  std::vector<SDL_Rect> drawnAreas_;
  bool present(const std::vector<SDL_Rect>& areas);
  double firstFrameMs_ = 0;
  Listeners<bool(const KeyEvent&)> keyListeners_;
  Listeners<void(const SDL_Event&)> sdlEventHooks_;
  Listeners<void(const std::string&)> systemEventHooks_;
  Listeners<std::vector<std::string>()> sceneStatus_;
  friend class TextField;
  std::weak_ptr<TextField> keyboardFocus_;
  Subscription keyboardHook_;
  std::unique_ptr<SceneManager> scenes_;  // last: dropped first, while the rest still stands
};

// The time since the process started, in ms (for start-up measurements).
double processUptimeMs();

}  // namespace engine
