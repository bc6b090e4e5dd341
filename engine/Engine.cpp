#include "engine/Engine.hpp"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/ComposeCache.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/widgets/TextField.hpp"

namespace engine {

double processUptimeMs() {
  // Linux: field 22 of /proc/self/stat is the start time in clock ticks since boot.
  std::ifstream stat("/proc/self/stat");
  std::string s((std::istreambuf_iterator<char>(stat)), {});
  auto close = s.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream in(s.substr(close + 2));
  std::string field;
  for (int i = 3; i < 22 && in >> field; ++i) {
  }
  unsigned long long startTicks = 0;
  in >> startTicks;
  std::ifstream up("/proc/uptime");
  double uptime = 0;
  up >> uptime;
  double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  return std::max(0.0, (uptime - startTicks / ticks) * 1000.0);
}

std::optional<RendererChoice> parseRendererChoice(const std::string& name) {
  if (name == "auto" || name.empty()) return RendererChoice::Automatic;
  if (name == "software") return RendererChoice::Software;
  if (name == "gpu") return RendererChoice::Gpu;
  return std::nullopt;
}

RendererChoice resolveRendererChoice(RendererChoice asked,
                                     const std::function<std::optional<std::string>(const char*)>& env,
                                     bool gpuDevice) {
  if (asked != RendererChoice::Automatic) return asked;
  // SDL's own choice, when someone made it, stands.
  if (auto driver = env("SDL_RENDER_DRIVER"); driver && !driver->empty())
    return *driver == "software" ? RendererChoice::Software : RendererChoice::Gpu;
  if (auto v = env("LIBGL_ALWAYS_SOFTWARE"); v && !v->empty() && *v != "0" && *v != "false")
    return RendererChoice::Software;
  if (auto v = env("GALLIUM_DRIVER"); v && (*v == "llvmpipe" || *v == "softpipe" || *v == "swr"))
    return RendererChoice::Software;
  // Without a GPU device the GL stack can only rasterise on the CPU, with threads and a JIT.
  return gpuDevice ? RendererChoice::Gpu : RendererChoice::Software;
}

bool hasGpuDevice() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
  }
  return false;
}

Engine::Engine(EngineOptions opts, Files& files) : opts_(std::move(opts)), files_(files) {
  background = opts_.background;
  if (opts_.headless) {
    const char* driver = opts_.headlessGpu ? "offscreen" : "dummy";
    const char* current = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    if (current && std::strcmp(current, driver) != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  {
    ComposeCacheScope composeCache(opts_.headless ? std::filesystem::path() : opts_.composeCache);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0)
      std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
  }
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  if (!TTF_WasInit()) TTF_Init();

  fonts_ = std::make_unique<Fonts>(files_);
  fonts_->loadTable();

  pixelW_ = std::max(1, opts_.width);
  pixelH_ = std::max(1, opts_.height);
  if (!opts_.headless) {
    // A software renderer draws into the window's own surface (shared memory on X11). Left to
    // itself SDL may back that surface with an OpenGL texture, which loads the whole GL stack
    // (tens of MB with a software GL) for nothing. The environment can still ask for it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    auto env = [](const char* name) -> std::optional<std::string> {
      const char* v = std::getenv(name);
      return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const bool software =
        resolveRendererChoice(opts_.renderer, env, hasGpuDevice()) == RendererChoice::Software;
    window_ = SDL_CreateWindow(opts_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pixelW_,
                               pixelH_, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ && !software) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer_ && window_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer_) {
      std::fprintf(stderr, "no window could be opened (%s); running headless\n", SDL_GetError());
      if (window_) SDL_DestroyWindow(window_);
      window_ = nullptr;
      opts_.headless = true;
    }
  }
  if (opts_.headless && opts_.headlessGpu) {
    window_ =
        SDL_CreateWindow(opts_.title.c_str(), 0, 0, pixelW_, pixelH_, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!sdlRenderer_) {
      std::fprintf(stderr, "no offscreen OpenGL (%s); drawing in software\n", SDL_GetError());
      if (window_) SDL_DestroyWindow(window_);
      window_ = nullptr;
    }
  }
  if (opts_.headless && !sdlRenderer_) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, pixelW_, pixelH_, 32, SDL_PIXELFORMAT_ARGB8888);
    sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
  }
  content_ = contentSizeFor(pixelW_, pixelH_);
  renderer_ = std::make_unique<Renderer>(sdlRenderer_, files_, *fonts_, surface_);
  updateViewport();

  stage_ = std::make_shared<Stage>();
  stage_->anchorX = stage_->anchorY = 0;
  touch_ = std::make_unique<TouchInput>(rt_, *stage_);
}

Engine::~Engine() {
  scenes_.reset();
  stage_->removeAllChildren();
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);  // balances this engine's SDL_Init
}

SceneManager& Engine::scenes() {
  if (!scenes_) scenes_ = std::make_unique<SceneManager>(*this);
  return *scenes_;
}

void Engine::updateViewport() {
  int w = pixelW_, h = pixelH_;
  if (window_) SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
  renderer_->setViewport(letterbox(content_.width, content_.height, w, h));
}

Point Engine::pixelsToContent(float px, float py) const {
  const Viewport& v = renderer_->viewport();
  // Window coordinates can differ from renderer pixels on high-density screens.
  float k = 1;
  if (window_) {
    int ww = 0, wh = 0, rw = 0, rh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdlRenderer_, &rw, &rh);
    if (ww > 0) k = float(rw) / ww;
  }
  return {(px * k - v.offsetX) / v.scale, (py * k - v.offsetY) / v.scale};
}

void Engine::drawFrame() {
  renderer_->beginFrame(background);
  stage_->draw(*renderer_, Affine{}, 1.0f);
  renderer_->endFrame();
}

void Engine::render() {
  // Read first: what the frame draws may mark changes of its own (a text laid out on first
  // draw), and those are in this frame.
  drawnChanges_ = displayChangeCount();
  windowDamaged_ = false;
  shown_.clear();
  drawnAreas_.clear();
  drawFrame();
  if (window_) SDL_RenderPresent(sdlRenderer_);
  if (firstFrameMs_ == 0) firstFrameMs_ = processUptimeMs();
}

bool Engine::renderIfChanged() {
  if (!windowDamaged_ && displayChangeCount() == drawnChanges_) return false;
  const bool windowed = window_ && !opts_.headless;
  if (!windowed && !opts_.compareFrames) {
    render();
    return true;
  }
  drawnChanges_ = displayChangeCount();
  renderer_->beginRecord(background);
  stage_->draw(*renderer_, Affine{}, 1.0f);
  std::vector<DrawRecord> now = renderer_->endRecord();
  drawnAreas_.clear();
  if (!windowDamaged_ && now == shown_) {
    // Something changed that shows nowhere (beneath a cover, off the screen, back as it was).
    renderer_->endFrame();
    return false;
  }
  std::vector<SDL_Rect> areas;
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
  // Only a software target keeps what was drawn between frames; on the GPU every frame is whole.
  if (!windowDamaged_ && !shown_.empty() && renderer_->software()) {
    areas = Renderer::changedAreas(shown_, now, 8);
    int64_t covered = 0;
    for (const auto& a : areas) covered += int64_t(a.w) * a.h;
    if (covered * 10 > int64_t(pw) * ph * 6) areas.clear();  // most of it: drawn whole
  }
  const bool whole = areas.empty();
  if (whole) areas.push_back(SDL_Rect{0, 0, pw, ph});
  for (const auto& a : areas) {
    renderer_->beginPass(background, a);
    stage_->draw(*renderer_, Affine{}, 1.0f);
  }
  renderer_->endFrame();
  windowDamaged_ = false;
  if (!whole) drawnAreas_ = areas;
  if (windowed && !present(whole ? std::vector<SDL_Rect>{} : areas)) SDL_RenderPresent(sdlRenderer_);
  shown_ = std::move(now);
  if (firstFrameMs_ == 0) firstFrameMs_ = processUptimeMs();
  return true;
}

bool Engine::present(const std::vector<SDL_Rect>& areas) {
  // A software renderer draws straight into the window's surface: only the areas drawn need to
  // reach the screen.
  if (areas.empty() || !renderer_->software()) return false;
  SDL_RenderFlush(sdlRenderer_);
  return SDL_UpdateWindowSurfaceRects(window_, areas.data(), static_cast<int>(areas.size())) == 0;
}

bool Engine::screenshot(const std::string& pngPath) {
  shown_.clear();
  drawFrame();  // read before presenting: a presented back buffer is undefined
  bool ok = saveRendererPng(sdlRenderer_, pngPath);
  if (window_) SDL_RenderPresent(sdlRenderer_);
  return ok;
}

bool Engine::capture(const DisplayObject& obj, const std::string& pngPath) {
  Bounds b = obj.contentBounds();
  if (b.empty()) return false;
  float scale = renderer_->pixelsPerUnit();
  int w = std::max(1, static_cast<int>(std::ceil(b.width() * scale)));
  int h = std::max(1, static_cast<int>(std::ceil(b.height() * scale)));
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  SDL_Renderer* sr = SDL_CreateSoftwareRenderer(s);
  bool ok = false;
  if (sr) {
    {
      Renderer r(sr, files_, *fonts_, s);
      r.setViewport(Viewport{scale, -b.xMin * scale, -b.yMin * scale});
      SDL_SetRenderDrawColor(sr, 0, 0, 0, 0);
      SDL_RenderClear(sr);
      Affine parent = obj.parent() ? obj.parent()->contentTransform() : Affine{};
      drawObject(r, obj, parent * obj.localTransform(), obj.alpha);
      SDL_RenderPresent(sr);
    }
    // Drawn over transparent pixels the result is premultiplied; a PNG holds straight alpha.
    unpremultiply(s);
    ok = IMG_SavePNG(s, pngPath.c_str()) == 0;
    SDL_DestroyRenderer(sr);
  }
  SDL_FreeSurface(s);
  return ok;
}

bool Engine::captureToDocuments(const DisplayObject& obj, const std::string& fileName) {
  const auto& docs = files_.documentsDir();
  auto path = docs.empty() ? std::nullopt : Files::confine(docs, fileName);
  if (!path) {
    std::fprintf(stderr, "capture refused: \"%s\" is not a file name inside the documents folder\n",
                 fileName.c_str());
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(path->parent_path(), ec);
  return capture(obj, path->string());
}

void Engine::setKeyboardFocus(const std::shared_ptr<TextField>& field) {
  TextField::moveKeyboardFocus(*this, field);
}

std::vector<std::string> Engine::sceneStatus() const {
  std::vector<std::string> lines;
  for (auto& hook : sceneStatus_.snapshot())
    for (auto& l : hook()) lines.push_back(std::move(l));
  return lines;
}

bool Engine::injectKey(const KeyEvent& e) {
  for (auto& l : keyListeners_.snapshot()) {
    bool consumed = false;
    rt_.guard([&] { consumed = l(e); }, "key");
    if (consumed) return true;
  }
  return false;
}

void Engine::handleSdlEvent(const SDL_Event& ev) {
  feedSdlEventHooks(ev);
  switch (ev.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          updateViewport();
          windowDamaged_ = true;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          windowDamaged_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // The button's release may go to another window: nothing must stay pressed.
          mouseDown_ = false;
          touch_->cancelAll();
          break;
        default:
          break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      touch_->cancelAll();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (ev.button.button == SDL_BUTTON_LEFT) {
        mouseDown_ = true;
        Point p = pixelsToContent(ev.button.x, ev.button.y);
        touch_->inject(TouchEvent::Began, p.x, p.y, 0);
      }
      break;
    case SDL_MOUSEMOTION:
      if (mouseDown_) {
        Point p = pixelsToContent(ev.motion.x, ev.motion.y);
        touch_->inject(TouchEvent::Moved, p.x, p.y, 0);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.button == SDL_BUTTON_LEFT && mouseDown_) {
        mouseDown_ = false;
        Point p = pixelsToContent(ev.button.x, ev.button.y);
        touch_->inject(TouchEvent::Ended, p.x, p.y, 0);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      std::string name = ev.key.keysym.sym == SDLK_ESCAPE ? "back" : SDL_GetKeyName(ev.key.keysym.sym);
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      injectKey(KeyEvent{name, ev.type == SDL_KEYDOWN});
      break;
    }
    default:
      break;
  }
}

int Engine::run() {
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  const Ms frame = 1000 / kFramesPerSecond;
  // Work posted from other threads (downloads, audio completions) wakes a loop asleep in SDL's
  // event wait.
  static const Uint32 wakeEvent = SDL_RegisterEvents(1);
  rt_.onPost = [] {
    SDL_Event ev{};
    ev.type = wakeEvent;
    SDL_PushEvent(&ev);
  };
  render();
  Ms planned = 0;  // how long the loop last chose to sleep
  while (!quit_) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) handleSdlEvent(ev);
    auto now = clock::now();
    // A long stall (a debugger, a suspended laptop) does not fast-forward the app; a sleep that
    // the loop chose itself does advance the clock to the timer it waited for.
    Ms elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
    if (elapsed > planned + 250) {
      rt_.advance(250);
      last = now;
    } else if (elapsed > 0) {
      rt_.advance(elapsed);
      last += std::chrono::milliseconds(elapsed);
    }
    renderIfChanged();
    if (quit_) break;
    // Sleep until the runtime's next work (at most a frame away while anything animates), or
    // until an event arrives. A wait of over a second is cut short only to re-check the clock.
    std::optional<Ms> at = rt_.nextWorkAt();
    Ms spent = std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - now).count();
    Ms wait = at ? std::max<Ms>(0, *at - rt_.now() - spent) : 1000;
    if (at && *at - rt_.now() <= frame) wait = std::max<Ms>(0, frame - spent);
    wait = std::min<Ms>(wait, 1000);
    planned = wait;
    if (wait > 0 && SDL_WaitEventTimeout(&ev, static_cast<int>(wait))) handleSdlEvent(ev);
  }
  rt_.onPost = nullptr;
  return 0;
}

}  // namespace engine
