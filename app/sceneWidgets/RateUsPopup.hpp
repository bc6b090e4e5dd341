#pragma once
// The rating popup: five stars and "Rate Now". "Rate Now" stays disabled until a star has been
// touched; then three stars or more open the store's review page and report "rate", fewer
// report "feedback". The close button reports "close".

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/sceneWidgets/RatePopupFrame.hpp"

namespace engine {
class Image;
}

namespace app {

// Five stars side by side, each empty or filled; a touch that ends on star i fills stars 1 to i.
class StarRow : public engine::Group {
 public:
  static constexpr int kStars = 5;
  // selected receives the count after each touch.
  explicit StarRow(std::function<void(int)> selected);

  // Nothing counts as 0, more than five as five.
  void setActiveStars(std::optional<int> n);
  int getActiveStars() const { return activeStarsCount_; }

 private:
  struct Star {
    std::shared_ptr<engine::Image> empty, filled;
  };
  std::vector<Star> stars_;
  int activeStarsCount_ = 0;
  std::function<void(int)> selected_;
};

class RateUsPopup : public RatePopupFrame {
 public:
  // Made on the context's stage, hidden until shown. Opening the store needs the context's
  // platform.
  static std::shared_ptr<RateUsPopup> init(const WidgetContext& context, RatePopupDef def);

  StarRow& stars() { return *stars_; }

  // The address of the store page where a review is written, on an Apple device; empty when
  // the app's store identifier is not set.
  static std::string appleReviewUrl(const std::string& appStoreId);

 private:
  RateUsPopup(const WidgetContext& context, RatePopupDef def) : RatePopupFrame(context, std::move(def)) {}
  void build();
  void onStarsSelected(int count);
  void onRateNow();
  void openStoreReview();

  std::shared_ptr<StarRow> stars_;
  std::shared_ptr<engine::ImageButton> rateNow_, rateNowDisabled_;
  bool starTouched_ = false;
};

}  // namespace app
