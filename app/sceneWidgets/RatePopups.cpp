#include "app/sceneWidgets/RatePopups.hpp"

#include "app/Services.hpp"
#include "app/sceneWidgets/RateFeedbackPopup.hpp"
#include "app/sceneWidgets/RateUsPopup.hpp"
#include "app/utilities/utilities.hpp"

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
