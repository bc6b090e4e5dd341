#pragma once
// One row of the story list: the row picture (it carries the story id and takes the row's
// touches), the title, and the delete button to its right. A touch on the row that travels more
// than 10 units along either axis goes to the list's scroll view; one that ends before that opens
// the story. The delete asks first; a demo story's delete is disabled under a grey cover.
// The group is centred on the row picture and the delete button together.

#include <memory>
#include <string>

#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/input/PressTracker.hpp"

namespace app {

struct WidgetContext;

struct StoryTitleBoxEvent : PhaseEvent {
  int index = 0;                                   // "delete": the row's position in the list, from 0
  std::string storyId;                             // "goto_story"
  bool localStory = false;                         // "goto_story": a demo story
  const engine::TouchEvent* touchEvent = nullptr;  // "pass_touch_to_scroll": the touch to hand over
};

struct StoryTitleBoxDef {
  std::string title = "Title";
  int index = 0;
  std::string id;
  bool notDeleteable = false;
  std::function<void(const StoryTitleBoxEvent&)> callback;
};

class StoryTitleBox : public WidgetGroup {
 public:
  static constexpr const char* kDelete = "delete";
  static constexpr const char* kGotoStory = "goto_story";
  static constexpr const char* kPassTouch = "pass_touch_to_scroll";
  static constexpr const char* kDeleteButtonId = "delete_button";
  static constexpr float kRowW = 842, kRowH = 86, kDeleteW = 76, kGap = 20;
  // A press that travels farther than this along either axis is the scroll view's.
  static constexpr float kSlop = 10;

  static std::shared_ptr<StoryTitleBox> init(const WidgetContext& context, StoryTitleBoxDef def);

  const std::shared_ptr<engine::DisplayObject>& background() const { return background_; }
  const std::shared_ptr<engine::Group>& deleteButton() const { return delete_; }
  const std::string& storyId() const { return def_.id; }

 private:
  StoryTitleBox(const WidgetContext& context, StoryTitleBoxDef def);
  bool onTouch(const engine::TouchEvent& e);
  bool handOver(const engine::TouchEvent& e);
  void send(StoryTitleBoxEvent e);
  const WidgetContext& context_;
  StoryTitleBoxDef def_;
  std::shared_ptr<engine::DisplayObject> background_;
  std::shared_ptr<engine::Group> delete_;
  engine::PressTracker press_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace app
