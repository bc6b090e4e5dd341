#include "app/sceneWidgets/RatePopups.hpp"

#include "app/Services.hpp"
#include "app/game/AppData.hpp"
#include "app/sceneWidgets/RateFeedbackPopup.hpp"
#include "app/sceneWidgets/RateUsPopup.hpp"
#include "app/utilities/utilities.hpp"
#include "engine/platform/Console.hpp"

namespace app {

RatePopups::~RatePopups() {
  clear();
}

void RatePopups::clear() {
  if (rate_) {
    rate_->stop();
    rate_->removeSelf();
  }
  if (feedback_) {
    feedback_->stop();
    feedback_->removeSelf();
  }
  rate_.reset();
  feedback_.reset();
}

bool RatePopups::isDue(const AppData& store, int64_t now) {
  const long long launches = store.number("number_of_app_launches");
  std::optional<nlohmann::json> shown = store.getAttribute("rate_us_popup_shown_date");
  if (shown && !shown->is_number()) {
    engine::consoleLine("rate_us_popup_shown_date is not a number; treated as never shown");
    shown.reset();
  }
  if (launches < 2) return false;
  return !shown || now - shown->get<int64_t>() >= kRepeatSeconds;
}

void RatePopups::openAutomatic(AppData& store, int64_t now) {
  open();
  store.putAndSaveAttribute("rate_us_popup_shown_date", now);
}

void RatePopups::open() {
  clear();
  rate_ = RateUsPopup::init(s_, {[this](const PhaseEvent& e) {
                              if (e.phase == "feedback") openFeedback();
                            }});
  rate_->show();
}

void RatePopups::openFeedback() {
  if (feedback_) {
    feedback_->stop();
    feedback_->removeSelf();
  }
  feedback_ = RateFeedbackPopup::init(s_, {[this](const PhaseEvent& e) {
                                        if (e.phase != "feedback") return;
                                        EmailOptions mail;
                                        mail.isRateUsFeedback = true;
                                        s_.utility->showEmailPopup(s_, mail);
                                      }});
  feedback_->show();
}

}  // namespace app
