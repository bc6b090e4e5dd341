#pragma once
// The title entry of the story list: back, the field on its picture, and send, on one line. The
// field follows the AI fields' editing rule (leading blanks gone, words capitalised, 45 bytes cut
// at a character boundary). Send refuses an empty title, one of 3 bytes or fewer (counted before
// trailing blanks go, so "abc " passes) and one holding a listed word; otherwise it reports the
// title without trailing whitespace. Return never sends.
//
// While a story is made the field gives way to a static copy of its text, so nothing floats above
// the spinner. activate listens app-wide for touches that no object took, to take the keyboard
// away; deactivate drops that listener with the keyboard and hides the field.

#include <memory>
#include <string>
#include <vector>

#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/display/Text.hpp"
#include "engine/widgets/TextField.hpp"

namespace app {

struct WidgetContext;

struct StoryTitleFieldEvent : PhaseEvent {
  std::string title;  // "submit_button"
};

struct StoryTitleFieldDef {
  std::function<void(const StoryTitleFieldEvent&)> callback;
};

class StoryTitleField : public WidgetGroup {
 public:
  static constexpr const char* kId = "story_title_box";
  static constexpr const char* kFieldId = "story_title_field";
  static constexpr const char* kBack = "back_button";
  static constexpr const char* kSubmit = "submit_button";
  static constexpr size_t kMaxBytes = 45;
  static std::shared_ptr<StoryTitleField> init(const WidgetContext& context, StoryTitleFieldDef def);

  void hideFieldAndShowDummyText();
  void showFieldAndHideDummyText();
  void setVisibility(bool shown);
  void activate();
  void deactivate();

  const engine::TextFieldPtr& field() const { return field_; }
  const std::string& text() const { return field_->text(); }
  bool listening() const { return static_cast<bool>(listener_); }
  const std::shared_ptr<engine::Text>& dummyText() const { return dummy_; }
  const std::shared_ptr<engine::Text>& placeholder() const { return placeholder_; }

 private:
  StoryTitleField(const WidgetContext& context, StoryTitleFieldDef def);
  void submit();
  void dismiss();
  void send(StoryTitleFieldEvent e);
  const WidgetContext& context_;
  StoryTitleFieldDef def_;
  std::vector<std::string> badWords_;
  engine::TextFieldPtr field_;
  std::shared_ptr<engine::Text> placeholder_, dummy_;
  engine::Subscription listener_;
  bool activated_ = false;
};

}  // namespace app
