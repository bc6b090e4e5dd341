/*
 * Decides when the rating popup is due and carries the visitor from it to the feedback popup and
 * on to the mail popup. The callbacks given to the popups capture this holder, so clear stops and
 * removes both before the holder ends or opens a new pair.
 */
#include "app/sceneWidgets/RatePopups.hpp"

#include "app/Services.hpp"
#include "app/game/AppData.hpp"
#include "app/sceneWidgets/RateFeedbackPopup.hpp"
#include "app/sceneWidgets/RateUsPopup.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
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

// Due when launches are at least 2 and the popup was never shown or 2,592,000 seconds have passed.
// A shown date in the future gives a negative difference and is not due.
bool RatePopups::isDue(const AppData& store, int64_t now) {
  const long long launches = store.number("number_of_app_launches");
  std::optional<nlohmann::json> shown = store.getAttribute("rate_us_popup_shown_date");
  // A date that is not a whole number of seconds in the 64-bit range is no date.
  if (shown && !(shown->is_number_integer() &&
                 !(shown->is_number_unsigned() && shown->get<uint64_t>() > uint64_t(INT64_MAX)))) {
    engine::consoleLine("rate_us_popup_shown_date is not a number; treated as never shown");
    shown.reset();
  }
  if (launches < 2) return false;
  int64_t since = 0;
  // A date such as INT64_MIN makes the subtraction overflow; the elapsed time then counts as the
  // longest possible, so the popup is due.
  if (shown && __builtin_sub_overflow(now, shown->get<int64_t>(), &since)) since = INT64_MAX;
  return !shown || since >= kRepeatSeconds;
}

void RatePopups::openAutomatic(AppData& store, int64_t now) {
  open();
  store.putAndSaveAttribute("rate_us_popup_shown_date", now);
}

void RatePopups::open() {
  clear();
  // Only the feedback phase needs a follow-up; for the other phases the popup has already done its
  // work.
  rate_ = RateUsPopup::init(*s_.widgets, {[this](const PhaseEvent& e) {
    if (e.phase == RatePopupFrame::kFeedback) openFeedback();
  }});
  rate_->show();
}

// The rating popup stays held, shrunk and transparent, until the next clear.
void RatePopups::openFeedback() {
  if (feedback_) {
    feedback_->stop();
    feedback_->removeSelf();
  }
  feedback_ = RateFeedbackPopup::init(*s_.widgets, {[this](const PhaseEvent& e) {
    if (e.phase != RatePopupFrame::kFeedback) return;
    EmailOptions mail;
    mail.isRateUsFeedback = true;
    s_.utility->showEmailPopup(s_, mail);
  }});
  feedback_->show();
}

}  // namespace app
