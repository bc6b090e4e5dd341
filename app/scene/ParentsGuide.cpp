/*
 * Puts up the settings screen: two sound switches, a row of tiles and a scrolling help panel.
 * create() builds them from top to bottom, and the order matters, since buildTiles() sets the
 * tileRowBottom_ from which the panel is placed and sized. A switch saves its flag in appData and
 * resets the matching volume, while touches on the tiles and on the zones over the help picture go
 * by id to onTile(). hide() removes the scene once it has gone, so the next visit builds it again
 * from the saved flags.
 */
#include "app/scene/ParentsGuide.hpp"

#include "app/AppSettings.hpp"
#include "app/Services.hpp"
#include "app/game/AppData.hpp"
#include "app/scene/HomeButton.hpp"
#include "app/scene/MainScrollMenu.hpp"
#include "app/sceneWidgets/RatePopups.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/AmplitudeUtil.hpp"
#include "app/utilities/ButtonUtility.hpp"
#include "app/utilities/SoundController.hpp"
#include "app/utilities/device.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/Engine.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/display/Text.hpp"
#include "engine/platform/Console.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/widgets/ScrollView.hpp"

namespace app {

namespace {
// Colour channels come in as 0 to 255 but alpha as 0 to 1: rgb(136, 104, 198) is about 0.53, 0.41,
// 0.78 and opaque.
constexpr engine::Color rgb(int r, int g, int b, float a = 1) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, a};
}

std::pair<float, float> naturalSize(const engine::Files& files, const std::string& picture, float w,
                                    float h) {
  if (auto size = engine::imageFileSize(files, picture))
    return {static_cast<float>(size->first), static_cast<float>(size->second)};
  return {w, h};  // a missing picture draws a placeholder of this size
}

// id names the tile's group and is also what onTile() compares, so a new entry needs a branch
// there or touching it does nothing.
struct TileSpec {
  const char* id;
  const char* icon;
  const char* label;
  engine::Color color;
};
const TileSpec kTiles[] = {
    {"support", "assets/settings/support_icon.png", "Support", rgb(136, 104, 198)},
    {"share", "assets/settings/share_icon.png", "Share", rgb(93, 146, 170)},
    {"more_apps", "assets/settings/more_apps_icon.png", "More Apps", rgb(114, 117, 246)},
    {"ratings", "assets/settings/ratings_icon.png", "Rate Us", rgb(231, 163, 78)},
};

// dx and dy run from the centre of the help picture to the centre of the zone. soft_mute_info, 530
// wide at -136, covers -401 to 129 of a picture that reaches from -450 to 450. The numbers belong
// to this picture at this size, so changing either means measuring them again.
struct ZoneSpec {
  const char* id;
  float w, h, dx, dy;
};
const ZoneSpec kZones[] = {
    {"soft_mute_info", 530, 22, -136, 6},
    {"apple_music_refrence", 340, 26, -280, 66},
    {"contact_tarnowel", 270, 22, -310, 106},
};
}  // namespace

// --- the switch ---

std::shared_ptr<SettingsSwitch> SettingsSwitch::init(const WidgetContext& context, SettingsSwitchDef def) {
  return std::shared_ptr<SettingsSwitch>(new SettingsSwitch(context, def));
}

SettingsSwitch::SettingsSwitch(const WidgetContext& context, SettingsSwitchDef def)
    : WidgetGroup(context.runtime), state_(def.state) {
  auto size = [&](const char* picture) {
    return context.engine ? naturalSize(context.engine->files(), picture, 100, 50) : std::pair{100.0f, 50.0f};
  };
  auto [offW, offH] = size("assets/settings/off_icon.png");
  auto [onW, onH] = size("assets/settings/on_icon.png");
  off_ = engine::make<engine::Image>(this, "assets/settings/off_icon.png", offW, offH);
  on_ = engine::make<engine::Image>(this, "assets/settings/on_icon.png", onW, onH);
  // A true state means the sound is off, so it is the off picture that shows. Both pictures exist
  // from the start, one over the other, and setState() fades between them.
  off_->alpha = state_ ? 1.0f : 0.0f;
  on_->alpha = state_ ? 0.0f : 1.0f;
}

void SettingsSwitch::setState(bool state) {
  // Changed at once, ahead of the fade, because the touch listener reads getState() straight after
  // this call to save it.
  state_ = state;
  // Comes before the new fades, so that quick touches don't leave two transitions working on the
  // same picture.
  stop();
  engine::TransitionParams off, on;
  off.alpha = state ? 1.0f : 0.0f;
  on.alpha = state ? 0.0f : 1.0f;
  off.time = on.time = kFadeMs;
  tasks().to(off_, std::move(off));
  tasks().to(on_, std::move(on));
}

// --- the screen ---

void ParentsGuide::openBehindGate(Services& s) {
  // The callback holds s by reference, so the Services must outlive the parental check.
  s.utility->parentalCheck(s, [&s](bool answeredRight) {
    if (!answeredRight) return;
    engine::SceneOptions o;
    o.effect = "fade";
    o.time = 400;
    s.engine.scenes().gotoScene(kName, std::move(o));
  });
}

ParentsGuide::ParentsGuide(Services& services)
    : s_(services), popups_(std::make_unique<RatePopups>(services)) {}

// Defined here because unique_ptr needs the full RatePopups type to delete it, and this is where
// its header is included.
ParentsGuide::~ParentsGuide() = default;

void ParentsGuide::create(const engine::SceneOptions&) {
  const Geometry& geo = s_.geometry;
  auto bg = engine::make<engine::Rect>(view.get(), geo._WC, geo._H);
  bg->setFillColor({1, 1, 1, 1});
  bg->setPosition(geo._w, geo._h);

  auto title = engine::make<engine::Text>(view.get(), s_.engine.fonts(), "Settings",
                                          engine::Fonts::kSystemFontBold, 46);
  title->color = rgb(241, 155, 56);
  title->setPosition(geo._w, 60);

  buildSwitch("Sounds", 125, "sfx_sound", "sfx_sound_off", true);
  buildSwitch("Music", 180, "bg_sound", "bg_sound_off", false);
  buildTiles();
  buildTroubleshooting(tileRowBottom_ + 10);

  ButtonUtility::ButtonDef close = HomeButton::backButtonDef("close");
  close.onRelease = [this](const ButtonUtility::ButtonEvent&) {
    engine::SceneOptions o;
    o.effect = "fade";
    o.time = 400;
    manager().gotoScene(MainScrollMenu::kName, std::move(o));
    return true;
  };
  auto closeButton = ButtonUtility::newButton(s_.engine.touch(), s_.engine.fonts(), std::move(close));
  closeButton->setPosition(54, 54);
  view->insert(closeButton);
}

// Label and switch stand on opposite sides of the centre, and both move 30 units inward on an
// iPad. The key names a flag that is true when the sound is off, the same sense as the switch's
// state.
void ParentsGuide::buildSwitch(const std::string& label, float y, const std::string& id,
                               const std::string& key, bool sfx) {
  const Geometry& geo = s_.geometry;
  const float iPadShift = s_.device && s_.device->is_iPad ? 30.0f : 0.0f;
  auto text =
      engine::make<engine::Text>(view.get(), s_.engine.fonts(), label, engine::Fonts::kSystemFontBold, 40);
  text->color = rgb(93, 146, 170);
  text->setAnchor(0, 0.5f);
  text->setPosition(geo._w - 490 + iPadShift, y);

  auto sw = SettingsSwitch::init(*s_.widgets, {.state = s_.appData->flag(key)});
  sw->id = id;
  sw->setPosition(geo._w + 474 - 0.4f * sw->width() - iPadShift, y);
  view->insert(sw);
  SettingsSwitch* raw = sw.get();
  sw->addTouchListener([this, raw, key, sfx](const engine::TouchEvent& e) {
    // Only the lift flips the switch; other phases are taken without effect. The new state is
    // saved before the volume of that one channel is reset.
    if (e.phase != engine::TouchEvent::Ended) return true;
    raw->setState(!raw->getState());
    s_.appData->putAndSaveAttribute(key, raw->getState());
    if (sfx)
      s_.soundController->reset_Sfx_Volume();
    else
      s_.soundController->reset_Bg_Volume();
    return true;
  });
  (sfx ? sfx_ : bg_) = sw;
}

void ParentsGuide::buildTiles() {
  const Geometry& geo = s_.geometry;
  const float tileW = 220, tileH = 120, spacing = 250;
  auto row = engine::make<engine::Group>(view.get());
  row->id = "tiles";
  const int n = static_cast<int>(std::size(kTiles));
  for (int i = 0; i < n; ++i) {
    const TileSpec& spec = kTiles[i];
    auto tile = engine::make<engine::Group>(row.get());
    tile->id = spec.id;
    // Spreads the tiles evenly about the row's centre: four land at -375, -125, 125 and 375, which
    // leaves 30 units between tiles 220 wide.
    tile->x = (static_cast<float>(i) - (n - 1) * 0.5f) * spacing;
    auto back = engine::make<engine::Rect>(tile.get(), tileW, tileH, 8);
    back->setFillColor(spec.color);
    auto [iw, ih] = naturalSize(s_.engine.files(), spec.icon, 56, 56);
    auto icon = engine::make<engine::Image>(tile.get(), spec.icon, iw, ih);
    icon->y = -10;
    auto label =
        engine::make<engine::Text>(tile.get(), s_.engine.fonts(), spec.label, engine::Fonts::kSystemFont, 24);
    label->color = {1, 1, 1, 1};
    label->y = 30;
    std::string id = spec.id;
    tile->addTouchListener([this, id](const engine::TouchEvent& e) {
      if (e.phase == engine::TouchEvent::Ended) onTile(id);
      return true;
    });
  }
  const float scale = s_.device && s_.device->is_iPad ? 0.94f : 1.0f;
  row->xScale = row->yScale = scale;
  row->setPosition(geo._w, 350);
  // The row's bottom edge as drawn, after scaling: 350 + 60 = 410, or 350 + 56.4 = 406.4 on an
  // iPad.
  tileRowBottom_ = 350 + tileH * 0.5f * scale;
}

void ParentsGuide::buildTroubleshooting(float top) {
  const Geometry& geo = s_.geometry;
  const float width = geo._W - (s_.device && s_.device->is_iPad ? 50.0f : 166.0f);
  // The panel starts 10 units below the tiles, so taking off 20 leaves 10 under it: tiles ending
  // at 410 put its top at 420 and its end at _H - 10. On a screen too short for that, the height
  // passed on is still at least 1.
  const float height = geo._H - tileRowBottom_ - 20;
  auto panel = std::make_shared<engine::ScrollView>(s_.engine, width, std::max(height, 1.0f));
  panel->id = "troubleshooting";
  panel->horizontalScroll = false;
  panel->setBackgroundColor(rgb(97, 242, 158));
  panel->setAnchor(0.5f, 0);
  panel->setPosition(geo._w, top);
  view->insert(panel);

  auto heading = engine::make<engine::Text>(panel.get(), s_.engine.fonts(), "Sounds Troubleshooting",
                                            engine::Fonts::kSystemFontBold, 32);
  heading->color = {0, 0, 0, 0.6f};
  heading->setPosition(width * 0.5f, 30);

  const float picW = 900, picH = 232, picTop = 52;
  auto picture = engine::make<engine::Image>(panel.get(), "assets/settings/troubleshoot_img.png", picW, picH);
  picture->setPosition(width * 0.5f, picTop + picH * 0.5f);
  for (const ZoneSpec& z : kZones) {
    auto zone = engine::make<engine::Rect>(panel.get(), z.w, z.h);
    zone->id = z.id;
    // Almost clear, so the picture shows through while the rect takes the touch.
    zone->setFillColor({0, 0, 0, 0.01f});
    zone->setPosition(picture->x + z.dx, picture->y + z.dy);
    std::string id = z.id;
    zone->addTouchListener([this, id](const engine::TouchEvent& e) {
      if (e.phase == engine::TouchEvent::Ended) onTile(id);
      return true;
    });
  }
  panel->setScrollHeight(picTop + picH + 40);
}

void ParentsGuide::openSetting(const char* key, const char* what) {
  std::string url = s_.platform.settings().string(key);
  // An address that isn't set is no failure: it is noted on the console and the touch does nothing
  // more.
  if (url.empty()) {
    engine::consoleLine(std::string("parents' screen: no address set for ") + what);
    return;
  }
  s_.platform.native().openUrl(url);
}

// Serves tiles and zones alike. The Apple and Google addresses are separate settings, chosen by
// the device; the support page and the support article have one address each.
void ParentsGuide::onTile(const std::string& id) {
  const bool apple = s_.device && s_.device->isApple;
  namespace key = app::setting;
  if (id == "support" || id == "contact_tarnowel") {
    s_.utility->showEmailPopup(s_);
  } else if (id == "share") {
    std::string link =
        s_.platform.settings().string(apple ? key::kStorePageUrlApple : key::kStorePageUrlGoogle);
    // Goes on without a link: the sheet is still asked for, with the text and an empty link.
    if (link.empty()) engine::consoleLine("share: no store page address set");
    bool shown = s_.platform.native().share({kShareText, link, std::nullopt});
    engine::consoleLine(std::string("share: ") + (shown ? "sheet shown" : "sheet not shown"));
  } else if (id == "more_apps") {
    openSetting(apple ? key::kDeveloperPageUrlApple : key::kDeveloperPageUrlGoogle, "the developer page");
  } else if (id == "ratings") {
    popups_->open();
  } else if (id == "soft_mute_info") {
    openSetting(key::kSupportPageUrl, "the support page");
  } else if (id == "apple_music_refrence") {
    openSetting(key::kSupportArticleUrl, "the support article");
  }
}

void ParentsGuide::show(engine::ScenePhase phase, const engine::SceneOptions&) {
  if (phase == engine::ScenePhase::Will && s_.amplitudeUtil)
    s_.amplitudeUtil->logEvent("Screen Opened", {{"screen_name", "ParentsGuide"}});
}

void ParentsGuide::hide(engine::ScenePhase phase) {
  // Waits for Did, since the scene is still on screen during Will and has to last until the fade
  // is over.
  if (phase == engine::ScenePhase::Did) manager().removeScene(kName);
}

void ParentsGuide::destroy() {
  popups_->clear();
  if (sfx_) sfx_->stop();
  if (bg_) bg_->stop();
}

}  // namespace app
