#pragma once
// The feedback popup that follows a low rating: an apology, an invitation to write, and a
// "Feedback" button that reports "feedback"; the close button reports "close".

#include <memory>

#include "app/sceneWidgets/RatePopupFrame.hpp"

namespace app {

class RateFeedbackPopup : public RatePopupFrame {
 public:
  static std::shared_ptr<RateFeedbackPopup> init(Services& services, Options options);
  RateFeedbackPopup(Services& services, Options options) : RatePopupFrame(services, std::move(options)) {}

 private:
  void build();
};

}  // namespace app
