#pragma once
// A holder of one rating popup and the feedback popup it may lead to, wired together: the
// rating popup's "feedback" shows the feedback popup, whose "feedback" opens the support mail
// marked as rating feedback. Opening again removes the earlier pair first; the holder's end
// removes what it holds.

#include <cstdint>
#include <memory>

namespace app {

struct Services;
class AppData;
class RateUsPopup;
class RateFeedbackPopup;

class RatePopups {
 public:
  explicit RatePopups(Services& services) : s_(services) {}
  ~RatePopups();
  RatePopups(const RatePopups&) = delete;
  RatePopups& operator=(const RatePopups&) = delete;

  // The automatic popup's rule: due once the app has been launched twice, and again once
  // kRepeatSeconds have passed since it was last shown (a shown date that is not a number counts
  // as never shown, with a console line). `now` is in seconds since the epoch.
  static constexpr int64_t kRepeatSeconds = 30 * 24 * 3600;
  static bool isDue(const AppData& store, int64_t now);
  // Opens the rating popup and records `now` as the date it was last shown.
  void openAutomatic(AppData& store, int64_t now);

  // Removes the earlier popups, then makes and shows a rating popup.
  void open();
  void clear();

  const std::shared_ptr<RateUsPopup>& ratePopup() const { return rate_; }
  const std::shared_ptr<RateFeedbackPopup>& feedbackPopup() const { return feedback_; }

 private:
  void openFeedback();
  Services& s_;
  std::shared_ptr<RateUsPopup> rate_;
  std::shared_ptr<RateFeedbackPopup> feedback_;
};

}  // namespace app
