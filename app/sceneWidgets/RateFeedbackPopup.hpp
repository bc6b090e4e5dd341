#pragma once
// The feedback popup that follows a low rating: an apology, an invitation to write, and a
// "Feedback" button that reports "feedback"; the close button reports "close".

#include <memory>

#include "app/sceneWidgets/RatePopupFrame.hpp"

namespace app {

class RateFeedbackPopup : public RatePopupFrame {
 public:
  // Made on the context's stage, hidden until shown.
  static std::shared_ptr<RateFeedbackPopup> init(const WidgetContext& context, RatePopupDef def);

 private:
  RateFeedbackPopup(const WidgetContext& context, RatePopupDef def)
      : RatePopupFrame(context, std::move(def)) {}
  void build();
};

}  // namespace app
