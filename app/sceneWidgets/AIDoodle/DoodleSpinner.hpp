#pragma once
// The spinner while the pictures are made: the full-screen spinner (it takes every touch), the
// expected wait, a warning not to leave, and after 60 s the heavy-traffic bar. One showing each.

#include <memory>

#include "app/sceneWidgets/WidgetGroup.hpp"
#include "app/utilities/Spinner.hpp"
#include "engine/display/Text.hpp"

namespace app {

struct WidgetContext;

class DoodleSpinner : public WidgetGroup {
 public:
  static constexpr const char* kId = "doodle_spinner";
  static constexpr const char* kBarId = "doodle_heavy_traffic_bar";
  static constexpr engine::Ms kBarAfterMs = 60000;
  static std::shared_ptr<DoodleSpinner> init(const WidgetContext& context);
  void show() override;
  // Cancels the bar's timer and removes the whole spinner.
  void hide() override;
  bool barShown() const { return bar_->isVisible; }

 private:
  explicit DoodleSpinner(const WidgetContext& context);
  std::shared_ptr<FullSpinner> full_;
  std::shared_ptr<engine::Text> wait_, warning_;
  std::shared_ptr<engine::Group> bar_;
};

}  // namespace app
