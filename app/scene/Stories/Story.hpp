#pragma once
// The story reader: one stored story as an open book with back, play or pause and forward under
// it. The child turns pages with the buttons or by swiping and has the current page read aloud
// from its narration file; narration never starts by itself, and a turn stops it. Home returns to
// the story list at the scroll offset the list had.

#include <memory>
#include <string>

#include "app/scene/ActivityScene.hpp"

namespace app {

class StoryTextImageView;
class StoryButtons;

class Story : public ActivityScene {
 public:
  static constexpr const char* kName = "scene.Stories.Story";
  static constexpr const char* kList = "scene.Stories.StoryBotSelection";
  static constexpr float kBookW = 942, kBookH = 522;
  explicit Story(Services& services);

  StoryTextImageView* pages() const { return pages_.get(); }
  StoryButtons* buttons() const { return buttons_.get(); }
  bool playing() const { return playing_; }
  const std::string& storyId() const { return storyId_; }

 protected:
  void buildContent(const engine::SceneOptions& options) override;
  void onShow(engine::ScenePhase phase, const engine::SceneOptions& options) override;
  void stopContent() override;
  void onHome() override;

 private:
  void buttonStates(int page);
  void play();
  void pause();
  std::string storyId_ = "the_lion_king";
  float scrollContentY_ = 0;
  bool playing_ = false;
  std::shared_ptr<StoryTextImageView> pages_;
  std::shared_ptr<StoryButtons> buttons_;
};

}  // namespace app
