#pragma once
// The AI doodle screen: the sketch board and its toolbar, next (the prompt once enough is drawn),
// home, the "Start Drawing" banner and the spoken instruction; a generation runs behind the
// doodle spinner and its four pictures open in the results overlay; the toolbar's history opens
// the history overlay scene over the screen.

#include <memory>

#include "app/scene/ActivityScene.hpp"
#include "app/sceneWidgets/AIDoodle/AIDoodleController.hpp"

namespace app {

class DrawingBoard;
class DrawingToolbar;
class DoodlePrompt;
class DoodleSpinner;
class DoodleImagesUI;

// The banner: an inner group that slides down into view, stays 2000 ms and slides back up.
class DoodleBanner : public WidgetGroup {
 public:
  static std::shared_ptr<DoodleBanner> init(const WidgetContext& context);
  void show() override;
  void hide() override;
  const std::shared_ptr<engine::Group>& inner() const { return inner_; }

 private:
  explicit DoodleBanner(const WidgetContext& context);
  std::shared_ptr<engine::Group> inner_;
};

class AIDoodle : public ActivityScene {
 public:
  static constexpr const char* kName = "scene.Stories.AIDoodle";
  static constexpr const char* kHistoryScene = "scene.Stories.AIDoodleHistory";
  explicit AIDoodle(Services& services);

  DrawingBoard* board() const { return board_.get(); }
  DoodlePrompt* prompt() const { return prompt_.get(); }
  DoodleSpinner* spinner() const { return spinner_.get(); }
  DoodleImagesUI* results() const { return results_.get(); }
  // Starts a generation with this prompt and type, as the popup's generate does.
  void generate(const std::string& promptText, const std::string& imageType);

 protected:
  void buildContent(const engine::SceneOptions& options) override;
  void onShow(engine::ScenePhase phase, const engine::SceneOptions& options) override;
  void startContent() override;
  void stopContent() override;

 private:
  void onToolbar(const struct ToolbarEvent& e);
  void closeResults();
  std::shared_ptr<DrawingBoard> board_;
  std::shared_ptr<DrawingToolbar> toolbar_;
  std::shared_ptr<DoodlePrompt> prompt_;
  std::shared_ptr<DoodleBanner> banner_;
  std::shared_ptr<DoodleSpinner> spinner_;
  std::shared_ptr<DoodleImagesUI> results_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace app
