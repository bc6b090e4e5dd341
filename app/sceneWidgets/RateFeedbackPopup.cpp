#include "app/sceneWidgets/RateFeedbackPopup.hpp"

#include "app/Services.hpp"
#include "engine/Engine.hpp"

namespace app {

std::shared_ptr<RateFeedbackPopup> RateFeedbackPopup::init(Services& services, Options options) {
  auto popup = std::make_shared<RateFeedbackPopup>(services, std::move(options));
  popup->build();
  services.engine.stage().insert(popup);
  return popup;
}

void RateFeedbackPopup::build() {
  id = "rate_feedback_popup";
  buildFrame();
  addText("Sorry for inconvenience", engine::Fonts::kSystemFontBold, 24, -42);
  addText("Your feedback is important to us. If you have any feedback or suggestion please let us know?",
          engine::Fonts::kSystemFont, 20, 50, 340);
  addLabelledButton("feedback", "assets/settings/rate/rate_now_active.png", "Feedback", 156, false,
                    [this](const engine::ButtonEvent&) {
                      if (isRated || hiding()) return true;
                      isRated = true;
                      leaveWith("feedback");
                      return true;
                    });
  addCloseButton();
}

}  // namespace app
