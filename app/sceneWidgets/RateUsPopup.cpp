/*
 * Turns a star count into either a store review or a request for feedback. A finished star touch
 * reaches onStarsSelected, which swaps the disabled button for the live one; pressing that reads
 * the current count and picks the phase to leave with. The store is opened by address on Apple
 * devices and by a review request on Android, and the popup leaves in the same way when neither
 * can be done.
 */
#include "app/sceneWidgets/RateUsPopup.hpp"

#include <algorithm>
#include <cctype>

#include "app/AppSettings.hpp"
#include "app/sceneWidgets/WidgetContext.hpp"
#include "app/utilities/device.hpp"
#include "engine/display/Image.hpp"
#include "engine/platform/Console.hpp"
#include "engine/platform/Platform.hpp"

namespace app {

namespace {
constexpr float kStarW = 40, kStarH = 38, kStarGap = 10;

// Leaves letters, digits and four marks as they are and writes each other byte as % and two hex
// digits: a space, 0x20, gives "%20". The bytes are read as unsigned because a negative value
// would be invalid for isalnum and as an index into hex.
std::string percentEncode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}
}  // namespace

StarRow::StarRow(std::function<void(int)> selected) : selected_(std::move(selected)) {
  id = "stars";
  // Five stars of 40 and four gaps of 10 make 240. Star 1 is therefore centred at -120 + 20 =
  // -100, star 3 at 0 and star 5 at 100, which centres the row on its group.
  const float rowW = kStars * kStarW + (kStars - 1) * kStarGap;
  for (int i = 1; i <= kStars; ++i) {
    auto star = engine::make<engine::Group>(this);
    star->id = "star_" + std::to_string(i);
    star->x = -rowW * 0.5f + kStarW * 0.5f + static_cast<float>(i - 1) * (kStarW + kStarGap);
    Star s;
    s.empty =
        engine::make<engine::Image>(star.get(), "assets/settings/rate/outline_star.png", kStarW, kStarH);
    s.filled =
        engine::make<engine::Image>(star.get(), "assets/settings/rate/filled_star.png", kStarW, kStarH);
    s.filled->isVisible = false;
    stars_.push_back(s);
    star->addTouchListener([this, i](const engine::TouchEvent& e) {
      // Acting only at the end of a touch means one report per touch, however many phases come
      // before it.
      if (e.phase == engine::TouchEvent::Ended) {
        setActiveStars(i);
        if (selected_) selected_(activeStarsCount_);
      }
      return true;
    });
  }
}

// Star i is at index i - 1, so a count of 3 fills indexes 0 to 2 and shows the outline on 3 and 4.
// The selected callback is not called from here, so setting stars in code does not enable the rate
// button.
void StarRow::setActiveStars(std::optional<int> n) {
  const int count = std::clamp(n.value_or(0), 0, kStars);
  for (int i = 0; i < kStars; ++i) {
    stars_[i].filled->isVisible = i < count;
    stars_[i].empty->isVisible = i >= count;
  }
  activeStarsCount_ = count;
}

std::shared_ptr<RateUsPopup> RateUsPopup::init(const WidgetContext& context, RatePopupDef def) {
  std::shared_ptr<RateUsPopup> popup(new RateUsPopup(context, std::move(def)));
  popup->build();
  context.stage.insert(popup);
  return popup;
}

void RateUsPopup::build() {
  id = "rate_us_popup";
  buildFrame();
  addText("Loving Pimbolo Quillet", engine::Fonts::kSystemFontBold, 24, -42);
  addText("If you enjoy using our app,", engine::Fonts::kSystemFont, 24, 10);
  addText("Please rate us now!", engine::Fonts::kSystemFont, 24, 40);

  stars_ = std::make_shared<StarRow>([this](int count) { onStarsSelected(count); });
  stars_->y = 90;
  panel_->insert(stars_);

  // The live and disabled buttons share one place at y 156, and exactly one of them is visible at
  // a time. The disabled one gets an empty handler.
  rateNow_ = addLabelledButton("rate_now", "assets/settings/rate/rate_now_active.png", "Rate Now", 156, false,
                               [this](const engine::ButtonEvent&) {
                                 onRateNow();
                                 return true;
                               });
  rateNow_->isVisible = false;
  rateNowDisabled_ = addLabelledButton("rate_now_disabled", "assets/settings/rate/rate_now_disabled.png",
                                       "Rate Now", 156, true, {});
  addCloseButton();
}

// The swap happens once, at the first touch. The count is ignored because onRateNow reads it from
// the row when pressed, so the visitor can still change the stars.
void RateUsPopup::onStarsSelected(int) {
  if (starTouched_) return;
  starTouched_ = true;
  rateNowDisabled_->isVisible = false;
  rateNow_->isVisible = true;
}

// isRated is set before anything else happens, so a second press cannot open the store twice.
// Three stars lead to the store, two to feedback.
void RateUsPopup::onRateNow() {
  if (!starTouched_ || isRated || hiding()) return;
  isRated = true;
  if (stars_->getActiveStars() >= 3) {
    // Returns nothing, so "rate" is reported even when the store could not be opened.
    openStoreReview();
    leaveWith(kRate);
  } else {
    leaveWith(kFeedback);
  }
}

// The empty result is the caller's signal not to open anything. The identifier is encoded so that
// characters such as & cannot end the id parameter early.
std::string RateUsPopup::appleReviewUrl(const std::string& appStoreId) {
  if (appStoreId.empty()) return "";
  return "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews?id=" +
         percentEncode(appStoreId) +
         "&onlyLatestVersion=true&action=write-review&pageNumber=0&sortOrdering=1&type=Purple+Software";
}

void RateUsPopup::openStoreReview() {
  if (!ctx_.platform) {
    engine::consoleLine("rating: no platform services; the store is not opened");
    return;
  }
  engine::Platform& platform = *ctx_.platform;
  engine::Settings& settings = platform.settings();
  // On a device that is neither Apple nor Android, nothing is opened and no line is written.
  if (ctx_.device.isApple) {
    std::string url = appleReviewUrl(settings.string(app::setting::kAppStoreId));
    if (url.empty()) {
      engine::consoleLine("rating: no app store identifier set; the review page is not opened");
      return;
    }
    platform.native().openUrl(url);
  } else if (ctx_.device.isAndroid) {
    std::string packageId = settings.string(app::setting::kPackageId);
    if (packageId.empty()) {
      engine::consoleLine("rating: no package identifier set; the store popup is not opened");
      return;
    }
    platform.native().requestStoreReview(packageId);
  }
}

}  // namespace app
