#pragma once
// The parents' settings screen, behind the parental gate: the "Sounds" and "Music" switches
// (stored at once and applied to the sound channels at once), the support, share, more-apps and
// rating tiles, and the sounds troubleshooting panel. Built anew on every visit.

#include <memory>
#include <string>
#include <vector>

#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/display/DisplayObject.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {
class Files;
class Image;
}  // namespace engine

namespace app {

struct Services;
struct WidgetContext;
class RatePopups;

struct SettingsSwitchDef {
  bool state = false;  // true: the sound is switched off
};

// An on/off switch: state true means the sound is switched off, and shows the off picture. Its
// cross-fade is its own: a new state, stop or its removal ends the one under way.
class SettingsSwitch : public WidgetGroup {
 public:
  static constexpr engine::Ms kFadeMs = 60;
  static std::shared_ptr<SettingsSwitch> init(const WidgetContext& context, SettingsSwitchDef def);

  // Cross-fades to the picture of the new state.
  void setState(bool state);
  bool getState() const { return state_; }

 private:
  SettingsSwitch(const WidgetContext& context, SettingsSwitchDef def);
  bool state_;
  std::shared_ptr<engine::Image> off_, on_;
};

class ParentsGuide : public engine::Scene {
 public:
  static constexpr const char* kName = "scene.ParentsGuide";
  static constexpr const char* kShareText =
      "Want to teach your pimbolo kids? Here is a great app, you can help your child learn by Pimbolo Vode "
      "Quillet.";

  // The settings gear's action: the parental gate, and on the right answer this screen.
  static void openBehindGate(Services& services);

  explicit ParentsGuide(Services& services);
  ~ParentsGuide() override;

  void create(const engine::SceneOptions&) override;
  void show(engine::ScenePhase phase, const engine::SceneOptions&) override;
  void hide(engine::ScenePhase phase) override;
  void destroy() override;

  SettingsSwitch* sfxSwitch() const { return sfx_.get(); }
  SettingsSwitch* bgSwitch() const { return bg_.get(); }
  RatePopups& ratePopups() { return *popups_; }

 private:
  void buildSwitch(const std::string& label, float y, const std::string& id, const std::string& key,
                   bool sfx);
  void buildTiles();
  void buildTroubleshooting(float top);
  void onTile(const std::string& id);
  void openSetting(const char* key, const char* what);

  Services& s_;
  std::unique_ptr<RatePopups> popups_;
  std::shared_ptr<SettingsSwitch> sfx_, bg_;
  float tileRowBottom_ = 0;
};

}  // namespace app
