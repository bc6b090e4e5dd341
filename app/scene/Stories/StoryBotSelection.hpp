#pragma once
// The story bot's home: the stored stories in a vertical list under a band, a create button that
// gives way to the title entry, and the creation behind a spinner. A row opens its story in the
// reader, which comes back here at the list's scroll offset; a created story's row deletes the
// story, its folder included. One creation at a time, and one opening per tap.

#include <memory>
#include <string>

#include "app/scene/ActivityScene.hpp"
#include "engine/files/Json.hpp"
#include "engine/widgets/ScrollView.hpp"

namespace app {

class StoryTitleBox;
class StoryTitleField;
class StorySpinner;
struct StoryTitleBoxEvent;
struct StoryTitleFieldEvent;
struct StoryStatus;

class StoryBotSelection : public ActivityScene {
 public:
  static constexpr const char* kName = "scene.Stories.StoryBotSelection";
  static constexpr const char* kReader = "scene.Stories.Story";
  static constexpr const char* kCreateId = "create_new_story";
  static constexpr size_t kStoryLimit = 60;
  static constexpr float kBandH = 210, kRowGap = 20;
  explicit StoryBotSelection(Services& services);

  engine::ScrollView* scrollView() const { return scroll_.get(); }
  StoryTitleField* titleField() const { return field_.get(); }
  StorySpinner* spinner() const { return spinner_.get(); }
  engine::Group* createButton() const { return create_.get(); }
  const engine::Json& stories() const { return list_; }
  // The rows, top first.
  const std::vector<std::shared_ptr<StoryTitleBox>>& rows() const { return rows_; }
  bool creating() const { return creating_; }

 protected:
  void buildBackground() override;
  void buildContent(const engine::SceneOptions& options) override;
  void onShow(engine::ScenePhase phase, const engine::SceneOptions& options) override;
  void stopContent() override;

 private:
  void buildList();
  void onRow(const StoryTitleBoxEvent& e);
  void onField(const StoryTitleFieldEvent& e);
  void create(const std::string& title);
  void created(const std::string& title, const StoryStatus& result);
  void openStory(const std::string& id);
  void showCreateButton(bool shown);

  engine::Json list_ = engine::Json::array();
  float scrollY_ = 0;
  std::shared_ptr<engine::Group> create_;
  std::shared_ptr<StoryTitleField> field_;
  engine::ScrollViewPtr scroll_;
  std::shared_ptr<engine::Group> listGroup_;
  std::vector<std::shared_ptr<StoryTitleBox>> rows_;
  std::shared_ptr<StorySpinner> spinner_;
  bool creating_ = false;
  bool opening_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace app
