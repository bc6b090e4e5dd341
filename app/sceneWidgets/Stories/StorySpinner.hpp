#pragma once
// The spinner while a story is made: the full-screen spinner (it dims and takes every touch, the
// home button's too, since it goes on the stage above the scene) and two lines of text. One
// showing each: hide removes it.

#include <memory>

#include "app/sceneWidgets/WidgetGroup.hpp"
#include "app/utilities/Spinner.hpp"
#include "engine/display/Text.hpp"

namespace app {

struct WidgetContext;

class StorySpinner : public WidgetGroup {
 public:
  static constexpr const char* kId = "story_spinner";
  static std::shared_ptr<StorySpinner> init(const WidgetContext& context);
  void show() override;
  void hide() override;
  const std::shared_ptr<engine::Text>& waitText() const { return wait_; }
  const std::shared_ptr<engine::Text>& warningText() const { return warning_; }

 private:
  explicit StorySpinner(const WidgetContext& context);
  std::shared_ptr<FullSpinner> full_;
  std::shared_ptr<engine::Text> wait_, warning_;
};

}  // namespace app
