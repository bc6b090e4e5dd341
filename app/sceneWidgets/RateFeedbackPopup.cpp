/*
 * Fills the shared popup frame with an apology, an invitation and one button, and lets the frame
 * do the showing, shrinking and reporting.
 */
#include "app/sceneWidgets/RateFeedbackPopup.hpp"

#include "app/sceneWidgets/WidgetContext.hpp"
#include "engine/display/DisplayObject.hpp"
#include "engine/render/Fonts.hpp"

namespace app {

// The constructor is private, hence the plain new. The popup is fully built before it joins the
// stage.
std::shared_ptr<RateFeedbackPopup> RateFeedbackPopup::init(const WidgetContext& context, RatePopupDef def) {
  std::shared_ptr<RateFeedbackPopup> popup(new RateFeedbackPopup(context, std::move(def)));
  popup->build();
  context.stage.insert(popup);
  return popup;
}

void RateFeedbackPopup::build() {
  id = "rate_feedback_popup";
  // Must come first: it makes the panel that the texts and buttons are put in.
  buildFrame();
  addText("Sorry for inconvenience", engine::Fonts::kSystemFontBold, 24, -42);
  addText("Your feedback is important to us. If you have any feedback or suggestion please let us know?",
          engine::Fonts::kSystemFont, 20, 50, 340);
  addLabelledButton("feedback", "assets/settings/rate/rate_now_active.png", "Feedback", 156, false,
                    [this](const engine::ButtonEvent&) {
                      // Covers both a second press and a press after the close button has already
                      // begun the exit.
                      if (isRated || hiding()) return true;
                      isRated = true;
                      leaveWith(kFeedback);
                      return true;
                    });
  addCloseButton();
}

}  // namespace app
