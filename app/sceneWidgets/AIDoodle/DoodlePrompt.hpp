#pragma once
// The prompt popup of the AI doodle: a dimmed backdrop that takes every touch below the popup
// (and takes the keyboard away), the panel, the prompt field, four image-type tabs, generate and
// close. Generate refuses a blank prompt ("Error") and a prompt holding a listed word ("Content
// Warning"); otherwise it reports the prompt (trailing whitespace removed) and the selected tab.
// The popup never hides itself.
//
// The field's "touch anywhere takes the keyboard away" is the backdrop's own work, so nothing is
// left listening app-wide once the popup is gone.

#include <memory>
#include <string>
#include <vector>

#include "app/sceneWidgets/WidgetGroup.hpp"
#include "engine/display/Image.hpp"
#include "engine/display/Text.hpp"
#include "engine/widgets/TextField.hpp"

namespace app {

struct WidgetContext;

inline constexpr const char* kAiFieldFont = "fonts/KnicknackRegular.otf";

// The prompt field: its picture, a single-line field without a background, the placeholder.
class DoodleTitleField : public engine::Group {
 public:
  static constexpr const char* kFieldId = "doodle_prompt_field";
  static constexpr size_t kMaxBytes = 60;
  static std::shared_ptr<DoodleTitleField> init(const WidgetContext& context);

  void dismiss();
  void reset();
  const std::string& getText() const { return field_->text(); }
  // The field floats above the app's drawing on a phone, so it hides with its popup.
  void hide();
  void show();
  void activate() {}
  const engine::TextFieldPtr& field() const { return field_; }

 private:
  explicit DoodleTitleField(const WidgetContext& context);
  const WidgetContext& context_;
  engine::TextFieldPtr field_;
};

// One image-type tab.
class DoodleTypeTab : public engine::Group {
 public:
  DoodleTypeTab(const WidgetContext& context, std::string text, std::string id);
  const std::string& getText() const { return text_; }
  void setActive() { setState(true); }
  void setUnactive() { setState(false); }
  bool getActive() const { return active_; }
  void setState(bool selected);

 private:
  std::string text_;
  bool active_ = false;
  std::shared_ptr<engine::Image> fill_, outline_;
  std::shared_ptr<engine::Text> label_;
};

struct PromptEvent : PhaseEvent {
  std::string promptText;
  std::string imgeType;
};

struct DoodlePromptDef {
  std::function<void(const PromptEvent&)> onComplete;
};

class DoodlePrompt : public WidgetGroup {
 public:
  static constexpr const char* kId = "doodle_prompt";
  static constexpr const char* kGenerate = "generate";
  static constexpr const char* kClose = "close";
  static std::shared_ptr<DoodlePrompt> init(const WidgetContext& context, DoodlePromptDef def);

  void reset() override;
  void show() override;
  void hide() override;
  void changeSelectedTab(int index = 1);
  std::string getSelectedTab() const;
  const std::shared_ptr<DoodleTitleField>& field() const { return field_; }

 private:
  DoodlePrompt(const WidgetContext& context, DoodlePromptDef def);
  void generate();
  const WidgetContext& context_;
  DoodlePromptDef def_;
  std::vector<std::string> badWords_;
  std::shared_ptr<DoodleTitleField> field_;
  std::vector<std::shared_ptr<DoodleTypeTab>> tabs_;
};

}  // namespace app
