/*
 * Assembles what one run of the app needs and takes it apart again. Both constructors and
 * softRestart go through startUp, which fills the shared Services object member by member and ends
 * by opening the splash. The destructor and softRestart go through tearDown, which undoes the
 * registrations that point into that object. Scene factories hold a reference to the Services and
 * the resume listener reaches it through this App, so they must go before s_ does. The kept part
 * is not rebuilt between runs, and its error controller holds the callback that leads back to
 * softRestart.
 */
#include "app/App.hpp"

#include <climits>
#include <cstdlib>

#include "app/NotificationController.hpp"
#include "app/config.hpp"
#include "app/game/ActivityRecord.hpp"
#include "app/game/AppData.hpp"
#include "app/game/GameController.hpp"
#include "app/game/GamesList.hpp"
#include "app/plugin/Veltrand.hpp"
#include "app/scene/BasketBallPlayActivity.hpp"
#include "app/scene/LineMatchingActivities.hpp"
#include "app/scene/MainScrollMenu.hpp"
#include "app/scene/ParentsGuide.hpp"
#include "app/scene/Splash.hpp"
#include "app/scene/TapQuizActivities.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/BubbleConfetti.hpp"
#include "app/utilities/ConfettiParticles.hpp"
#include "app/utilities/FileUtility.hpp"
#include "app/utilities/ParticleSpark.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/UniversalLinks.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/native/NativeServices.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/SceneManager.hpp"

namespace app {

// The caller's `kept` must outlive this App, since the destructor still reaches the error
// controller in it.
App::App(engine::Engine& engine, engine::Platform& platform, Kept& kept)
    : kept_(kept), s_(std::make_unique<Services>(engine, platform)) {
  startUp();
}

// ownKept_ is declared ahead of kept_ and s_, so it exists when kept_ binds to it and is destroyed
// after s_.
App::App(engine::Engine& engine, engine::Platform& platform)
    : ownKept_(std::make_unique<Kept>()), kept_(*ownKept_), s_(std::make_unique<Services>(engine, platform)) {
  startUp();
}

App::~App() {
  tearDown();
}

// Needs s_ still set and leaves it standing; softRestart or the member destructors drop it
// afterwards.
void App::tearDown() {
  Services& s = *s_;
  kept_.errorController.release(s);
  startResumeListener_.reset();
  backKeyListener_.reset();
  // No screen may outlive the services it was built on, nor be built on them later.
  for (const auto& name : sceneNames_) s.engine.scenes().unregisterScene(name);
  // Emptied so that the next registerScenes starts a fresh list instead of recording each name
  // twice.
  sceneNames_.clear();
}

void App::softRestart() {
  // Both references are taken out first because the Services object they are read from is
  // destroyed below.
  engine::Engine& engine = s_->engine;
  engine::Platform& platform = s_->platform;
  // What the old run started stops with it, while the services its callbacks reach still stand.
  engine.runtime().cancelAllTransitions();
  engine.runtime().cancelAllTimers();
  tearDown();
  // Reset on its own line so the old services are gone before the new ones are built; assigning
  // alone would build the new ones first.
  s_.reset();
  s_ = std::make_unique<Services>(engine, platform);
  // Set before startUp, which reads it to decide whether to pass on the launch arguments.
  restarted_ = true;
  startUp();
}

namespace {
// "4.4.2" reads as 4.4, "13" as 13; anything else as below 4.4.
double leadingVersion(const std::string& version) {
  // Three characters hold one dot at most in such versions: "4.4.2" gives "4.4", and "10.0" gives
  // "10.", which reads as 10.
  std::string head = version.substr(0, 3);
  char* end = nullptr;
  double v = std::strtod(head.c_str(), &end);
  // strtod leaves `end` at the start when it finds no number, as with an empty string.
  return end == head.c_str() ? 0 : v;
}
}  // namespace

void App::startUp() {
  Services& s = *s_;
  engine::NativeServices& native = s.platform.native();
  const engine::DeviceInfo& info = s.platform.device();

  // Display and audio settings.
  native.setStatusBarHidden(true);
  s.engine.background = {1, 1, 1, 1};
  native.setKeepScreenAwake(true);
  // Exactly 4.4 passes, because the parsed text and the literal round to the same double.
  if (info.platformName == "android") native.setImmersiveMode(leadingVersion(info.platformVersion) >= 4.4);
  s.platform.audio().setMixWithOthers(true);
  s.iosVersionString = config::kAppVersion;
  s.androidVersionString = config::kAppVersion;
  // Can run while the services are still empty: the factories only store a reference and read it
  // when a scene is built.
  registerScenes();

  // The app-wide names, in the order later ones rely on.
  s.device = std::make_unique<Device>(Device::from(info));
  engine::Runtime& rt = s.engine.runtime();
  s.utility = std::make_unique<Utility>([&rt] { return rt.now(); });
  s.fileUtility = std::make_unique<FileUtility>(s.platform.files(), s.platform.zip());
  // The list is handed the file utility by reference, so that has to exist first.
  s.GAMESLIST = std::make_unique<GamesList>(*s.fileUtility);
  s.GAMESLIST->start();
  s.GameController = std::make_unique<app::GameController>(s);
  s.soundController = std::make_unique<SoundController>(s.platform.audio(), s);
  s.widgets = std::make_unique<WidgetContext>(WidgetContext::from(s));
  s.confettiParticles = std::make_unique<ConfettiParticlesModule>(*s.widgets);
  s.bubbleConfettiParticles = std::make_unique<BubbleConfettiModule>(*s.widgets);
  s.particleSpark = std::make_unique<ParticleSpark>(rt, s.engine.stage(),
                                                    static_cast<uint32_t>(s.utility->randomInt(0, 1 << 30)));
  // The context was made before the spark effect existed, so its pointer is filled in here.
  s.widgets->particleSpark = s.particleSpark.get();
  if (!s.device->isAndroid) UniversalLinks::init();
  s.globals.init();
  s.appData = std::make_unique<AppData>(*s.fileUtility);
  s.appData->start();
  s.appData->appInstallationAndUpdationDate();
  // Points into the kept part and is not owned by the services; init then binds the same object to
  // this run.
  s.amplitudeUtil = &kept_.amplitudeUtil;
  s.amplitudeUtil->init(s);

  s.geometry = Geometry::fromContent(s.engine.contentWidth(), s.engine.contentHeight());
  s.urlActivityName = "";
  // The callback captures this App; tearDown's release unbinds the controller, after which its
  // close button does nothing.
  kept_.errorController.init(s, [this] { softRestart(); });
  s.notificationController = std::make_unique<NotificationController>(s, *s.amplitudeUtil);
  // A soft restart has no launch arguments: the deep link of the cold start is not followed again.
  s.notificationController->notificationRecievedFromOutSide(restarted_ ? engine::LaunchArgs{}
                                                                       : s.platform.native().launchArgs());

  // Works on the geometry computed above, so it has to follow fromContent.
  if (s.device->isAndroid && !s.device->isSimulator) {
    s.geometry.androidExtraSidesWidth = androidExtraSidesWidth(
        Veltrand::getPixelWidth(info), Veltrand::getPixelHeight(info), s.geometry._W, s.geometry._H);
  }
  s.DEBUG = true;
  s.soundController->setVolumeAsUserPreference();
  backKeyListener_ = s.utility->initAndroidBackButton(s);
  // Has to come after the user's volume is applied, or that would replace the silence.
  if (s.device->isSimulator) s.soundController->set_Master_Volume(0);
  // Captures the App rather than the services, so the handler reads s_ when the event arrives.
  startResumeListener_ = s.platform.systemEvents().addListener([this](const engine::SystemEvent& e) {
    if (e.type == engine::SystemEventType::Start || e.type == engine::SystemEventType::Resume)
      onStartOrResume();
  });

  // Last, because the splash is given services that should all be in place by then.
  s.engine.scenes().gotoScene(Splash::kName);
}

// Relies on appData and amplitudeUtil, both set before startUp adds the listener that calls this.
void App::onStartOrResume() {
  AppData& store = *s_->appData;
  const long long launches = store.number("number_of_app_launches");
  // The count stops at the largest number rather than wrap.
  store.putAndSaveAttribute("number_of_app_launches", launches < LLONG_MAX ? launches + 1 : launches);
  s_->amplitudeUtil->logNewSession();
}

namespace {
// Built on first use and shared by registerScenes and developerOnlyScenes, so the two cannot list
// different screens.
const std::vector<NamedScene>& developerScenes() {
  static const std::vector<NamedScene> list = {
      {BasketBallPlayActivity::kName, makeScene<BasketBallPlayActivity>},
      {ColorsGameActivity1::kName, makeScene<ColorsGameActivity1>},
      {AlphabetGameActivity2::kName, makeScene<AlphabetGameActivity2>},
      {NumbersGameActivity1::kName, makeScene<NumbersGameActivity1>},
      {AlphabetGameActivity1::kName, makeScene<AlphabetGameActivity1>},
      {ColorsGameActivity2::kName, makeScene<ColorsGameActivity2>},
      {NumbersGameActivity2::kName, makeScene<NumbersGameActivity2>},
  };
  return list;
}
}  // namespace

const std::vector<std::string>& developerOnlyScenes() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const NamedScene& s : developerScenes()) out.push_back(s.name);
    return out;
  }();
  return names;
}

void App::registerScenes() {
  Services& s = *s_;
  engine::SceneManager& scenes = s.engine.scenes();
  // Registers and records in one step, so tearDown can unregister each name added here.
  auto add = [&](const std::string& name, engine::SceneFactory f) {
    scenes.registerScene(name, std::move(f));
    sceneNames_.push_back(name);
  };
  add(Splash::kName, [&s] { return std::make_unique<Splash>(s); });
  add(MainScrollMenu::kName, [&s] { return std::make_unique<MainScrollMenu>(s); });
  add(ParentsGuide::kName, [&s] { return std::make_unique<ParentsGuide>(s); });
  // `make` is copied into the factory, which then does not depend on the list entry.
  for (const NamedScene& scene : developerScenes())
    add(scene.name, [&s, make = scene.make] { return make(s); });
  // The activities' screens, as their records name them (stand-ins where not built yet).
  for (const NamedScene& scene : activityScenes())
    add(scene.name, [&s, make = scene.make] { return make(s); });
}

}  // namespace app
