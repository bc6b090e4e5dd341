#pragma once
// The crash screen: a panel over everything that says something went wrong, with the error's
// message and trace behind a "show more" link, a "Send Crash Report" button and a close button.
// It belongs to no scene; a full-screen blocker under it takes every touch, so nothing beneath
// reacts while the scene below keeps running.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.hpp"
#include "engine/display/Shapes.hpp"
#include "engine/display/Text.hpp"
#include "engine/input/Touch.hpp"
#include "engine/widgets/ScrollView.hpp"

namespace engine {
class Engine;
}

namespace app {

class ErrorViewUI : public engine::Group {
 public:
  struct Params {
    std::string errorTitle;          // the error message as reported
    std::string errorExplanation;    // the trace as reported
    std::function<void()> onClose;   // the close button was released
    std::function<void()> onReport;  // "Send Crash Report" was released
    // Folders whose path is taken out of the shown texts (plain text, every occurrence).
    std::vector<std::string> resourceFolders;
  };

  static constexpr const char* kTitle = "Oops! Something went wrong.";
  static constexpr const char* kExplanation =
      "We have detected an error in the app. We are working to improve our service. Please, help us by "
      "sending us an error log or screenshot.";
  static constexpr const char* kShowMore = "show more";
  static constexpr const char* kShowLess = "show less";
  static constexpr const char* kCloseButton = "assets/settings/rate/cross_button.png";
  static constexpr const char* kIcon = "assets/offline_icon.png";
  static constexpr float kHiddenTop = 120;  // content top below the scroll view's top, details hidden
  static constexpr float kShownTop = 20;    // and shown

  // Builds the screen for a content area of width x height, centred on its own origin. The
  // caller places it and removes it.
  static std::shared_ptr<ErrorViewUI> init(engine::Engine& e, float width, float height, Params p);

  // Takes every occurrence of each folder (as plain text) out of a text.
  static std::string withoutFolders(std::string text, const std::vector<std::string>& folders);
  // The screen shows at most this much of the message and of the trace, cut with an ellipsis
  // (laying out a text costs more than its length); the report keeps them whole.
  static constexpr size_t kShownMessageBytes = 2000;
  static constexpr size_t kShownTraceBytes = 8000;
  static std::string shownPart(std::string text, size_t maxBytes);

  // "show more" / "show less".
  void toggleDetails();
  bool detailsShown() const { return shown_; }
  const std::string& shownMessage() const { return message_->text(); }
  const std::string& shownTrace() const { return trace_->text(); }
  const std::string& reportedMessage() const { return p_.errorTitle; }
  const std::string& reportedTrace() const { return p_.errorExplanation; }
  engine::ScrollView& scrollView() { return *scroll_; }
  engine::Group& content() { return *content_; }
  engine::Text& link() { return *link_; }
  engine::Line& underline() { return *underline_; }

  ErrorViewUI(Params p) : p_(std::move(p)) {}

 private:
  void build(engine::Engine& e, float width, float height);
  void fitUnderline();
  void placeContent(float top, bool scrolls);

  Params p_;
  engine::ScrollViewPtr scroll_;
  engine::GroupPtr content_;
  std::shared_ptr<engine::Text> link_, message_, trace_;
  std::shared_ptr<engine::Line> underline_;
  std::shared_ptr<engine::Rect> linkArea_;
  float linkY_ = 0;
  bool shown_ = false;
};

}  // namespace app
